/*
 * Runs node as a child process with its standard output on a pipe, then blocks until one whole
 * line has arrived or the time limit passes. The port is taken from that line. From then on pid_
 * decides everything: it is positive while a child still has to be stopped and reaped, and -1 once
 * Kill has done so, which lets a destructor follow Kill without touching the pid again.
 */
#include "NodeProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

extern char** environ;

namespace zt::test {

std::string NodeProcess::MissingPrerequisite() {
    namespace fs = std::filesystem;
    if (std::system("node --version >/dev/null 2>&1") != 0) return "node is not on PATH";
    if (!fs::exists(fs::path(ZT_SOURCE_DIR) / "devserver/node_modules/socket.io")) {
        return "devserver/node_modules is missing (run npm ci in devserver/)";
    }
    return {};
}

std::unique_ptr<NodeProcess> NodeProcess::Start(const std::string& script, const std::vector<std::string>& args,
                                                std::string* error, std::chrono::seconds limit) {
    int out[2];
    if (pipe(out) != 0) {
        *error = "pipe failed";
        return nullptr;
    }
    std::string scriptPath = std::string(ZT_SOURCE_DIR) + "/" + script;
    std::vector<std::string> argv{"node", scriptPath};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    // The pointers lead into argv's strings, so argv must not change from here until the spawn.
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Order matters: the write end is copied onto stdout first, and only then are both original
    // descriptors closed in the child.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, "node", &actions, nullptr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held a write end, read would never report end of file, and a script that
    // died early would cost the whole time limit.
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        *error = "cannot start node";
        return nullptr;
    }
    // Owned from here on, so the failure return below also stops and reaps the child. The
    // constructor is private, which rules out make_unique.
    std::unique_ptr<NodeProcess> process(new NodeProcess());
    process->pid_ = pid;

    // Wait for the one line the script prints once it listens (node plus openssl take a moment).
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd fd{out[0], POLLIN, 0};
        // Waits in slices of 100 ms so that the deadline is looked at again; an interrupted poll
        // simply goes round once more.
        if (::poll(&fd, 1, 100) <= 0) continue;
        char buffer[256];
        ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    auto newline = line.find('\n');
    if (newline == std::string::npos) {
        *error = script + " printed no line (output: " + line + ")";
        return nullptr;
    }
    process->firstLine_ = line.substr(0, newline);
    if (auto at = process->firstLine_.find("\"port\":"); at != std::string::npos) {
        // 7 is the length of "port": with its quotes and colon. In {"port":3000} the match is at
        // index 1, so atoi starts at index 8 and stops at the brace.
        process->port_ = std::atoi(process->firstLine_.c_str() + at + 7);
    }
    return process;
}

void NodeProcess::Kill() {
    // A pid of 0 or -1 would make kill signal a whole group of processes instead of one child.
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

NodeProcess::~NodeProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // Up to 50 waits of 20 ms give the script about a second to exit on SIGTERM. With WNOHANG,
    // waitpid returns 0 while it still runs and the pid once it is reaped.
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Kill();
}

}  // namespace zt::test
