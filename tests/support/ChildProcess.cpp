/*
 * Spawns a program with posix_spawnp, talks to it over optional stdin and stdout pipes, and reaps
 * it. Start sets up pipes, redirections and environment, then hands the pid and the parent's pipe
 * ends to the object it returns. From then on a positive pid_ means "not yet reaped": Wait or Kill
 * collects the status, stores exitCode_ and resets pid_ to -1. Timed waits loop against a
 * steady_clock deadline, so changes to the wall clock don't affect them.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

extern char** environ;

namespace zt::test {
namespace {

// Cuts at the first '=' only, so "A=b=c" gives "A"; an entry without '=' comes back whole.
std::string NameOf(const std::string& entry) {
    return entry.substr(0, entry.find('='));
}

int ExitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// The pointers alias the strings' own buffers, so `words` must outlive the result and stay
// unchanged. The closing null marks the end of the array for the exec call.
std::vector<char*> Pointers(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words) pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra, char* const* parent) {
    std::vector<std::string> names;
    for (const std::string& entry : extra) names.push_back(NameOf(entry));
    std::vector<std::string> environment;
    for (char* const* entry = parent; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = NameOf(text);
        // Matches only at position 0, and only inherited entries pass through here; ZT_BOT_* names
        // in `extra` are appended below unfiltered.
        if (name.rfind("ZT_BOT_", 0) == 0) continue;
        bool replaced = false;
        for (const std::string& given : names) replaced = replaced || given == name;
        if (!replaced) environment.push_back(text);
    }
    environment.insert(environment.end(), extra.begin(), extra.end());
    return environment;
}

std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra) {
    return ChildEnvironment(extra, environ);
}

std::unique_ptr<ChildProcess> ChildProcess::Start(const std::vector<std::string>& argv, const ChildOptions& options,
                                                  std::string* error) {
    if (argv.empty()) {
        *error = "no program to start";
        return nullptr;
    }
    // -1 marks an end that was never opened; the closing loops below and the object's fd members
    // rely on it.
    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    // Close-on-exec keeps the original descriptors out of every spawned program, while the dup2
    // copies on 0 and 1 stay open. Otherwise another child could hold this pipe's write end, and
    // closing ours would not bring end of file.
    if ((options.stdinPipe && ::pipe2(in, O_CLOEXEC) != 0) ||
        (options.output == ChildOptions::Output::FirstLine && ::pipe2(out, O_CLOEXEC) != 0)) {
        *error = std::string("pipe: ") + std::strerror(errno);
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (options.stdinPipe) posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    switch (options.output) {
        case ChildOptions::Output::Inherit:
            break;
        case ChildOptions::Output::Discard:
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
            break;
        case ChildOptions::Output::File:
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.outputFile.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // File actions run in the order added, so stdout already points at the file here.
            // Sharing one open file gives both streams a single offset, and neither overwrites the
            // other.
            posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
            break;
        case ChildOptions::Output::FirstLine:
            posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
            break;
    }
    std::vector<std::string> words = argv;
    std::vector<std::string> environment = ChildEnvironment(options.environment);
    std::vector<char*> args = Pointers(words);
    std::vector<char*> envp = Pointers(environment);
    pid_t pid = -1;
    // posix_spawnp returns the error number itself, which is why the message below uses `spawned`
    // and not errno.
    const int spawned = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The child's ends are closed in the parent whether or not the spawn worked. With out[1] still
    // open here, ReadFirstLine would never see end of file after the child ends.
    for (int fd : {in[0], out[1]}) {
        if (fd >= 0) ::close(fd);
    }
    if (spawned != 0) {
        for (int fd : {in[1], out[0]}) {
            if (fd >= 0) ::close(fd);
        }
        *error = "cannot start " + argv[0] + ": " + std::strerror(spawned);
        return nullptr;
    }
    std::unique_ptr<ChildProcess> child(new ChildProcess());
    child->pid_ = pid;
    child->stdinFd_ = in[1];
    child->stdoutFd_ = out[0];
    return child;
}

ChildProcess::~ChildProcess() {
    Stop();
    if (stdoutFd_ >= 0) ::close(stdoutFd_);
}

std::optional<std::string> ChildProcess::ReadFirstLine(std::chrono::milliseconds limit) {
    if (firstLine_ || stdoutFd_ < 0) return firstLine_;
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (text.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        // Waiting in slices of 100 ms lets the loop recheck the deadline; a limit of 50 ms can
        // therefore take about 100.
        pollfd watch{stdoutFd_, POLLIN, 0};
        if (::poll(&watch, 1, 100) <= 0) continue;
        char buffer[256];
        const ssize_t got = ::read(stdoutFd_, buffer, sizeof buffer);
        if (got <= 0) break;  // the child closed its stdout: it ended
        text.append(buffer, static_cast<size_t>(got));
    }
    const size_t newline = text.find('\n');
    // Text without a newline doesn't count, even if the child has ended: "rea" and then end of
    // file gives nothing, and firstLine_ stays unset.
    if (newline == std::string::npos) return std::nullopt;
    firstLine_ = text.substr(0, newline);
    if (!firstLine_->empty() && firstLine_->back() == '\r') firstLine_->pop_back();
    return firstLine_;
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds limit) {
    if (exitCode_ || pid_ <= 0) return exitCode_;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        // WNOHANG returns 0 while the child runs. Asking before looking at the deadline means a
        // limit of 0 still makes one check, which Running depends on.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            exitCode_ = ExitCodeOf(status);
            pid_ = -1;
            return exitCode_;
        }
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void ChildProcess::CloseStdin() {
    if (stdinFd_ >= 0) ::close(stdinFd_);
    stdinFd_ = -1;
}

void ChildProcess::Stop(std::chrono::milliseconds grace) {
    // Closing stdin first lets a child that reads it see end of file, and it happens even when the
    // child has already been reaped.
    CloseStdin();
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    if (!Wait(grace)) Kill();
}

void ChildProcess::Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    // This wait has no limit because SIGKILL cannot be caught or ignored.
    if (::waitpid(pid_, &status, 0) == pid_) exitCode_ = ExitCodeOf(status);
    pid_ = -1;
}

std::optional<std::string> WaitForReadyFile(ChildProcess& child, const std::filesystem::path& file,
                                            std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        // Opened afresh each round, since the file may not exist yet or may still be empty.
        std::ifstream in(file);
        std::string line;
        if (in && std::getline(in, line) && !line.empty()) {
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
            return line;
        }
        // Checked after the file, so a child that wrote its line and then quit before this round
        // still has it returned.
        if (!child.Running()) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

std::string SourcePath(const std::string& relative) {
    return std::string(ZT_SOURCE_DIR) + "/" + relative;
}

std::string NodeMissing() {
    if (std::system("node --version >/dev/null 2>&1") != 0) return "node is not on PATH";
    if (!std::filesystem::exists(SourcePath("devserver/node_modules/socket.io"))) {
        return "devserver/node_modules is missing (run npm ci in devserver/)";
    }
    return {};
}

}  // namespace zt::test
