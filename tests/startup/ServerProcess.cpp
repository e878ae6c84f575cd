/*
 * Forks a node child and polls for the file it writes once ready, whose text, less trailing line
 * ends, becomes the base URL. The object owns the child from the moment pid_ is set, so an early
 * return from Start lets the destructor stop the process and remove the file. A pid_ of -1 means
 * there is no child left to signal or reap.
 */
#include "ServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace zt::test {

std::unique_ptr<ServerProcess> ServerProcess::Start(const std::string& script,
                                                    const std::vector<std::string>& arguments, std::string* error) {
    auto server = std::unique_ptr<ServerProcess>(new ServerProcess());
    char pattern[] = "/tmp/zt-startup-server-XXXXXX";
    int fd = mkstemp(pattern);
    if (fd < 0) {
        *error = "mkstemp failed";
        return nullptr;
    }
    close(fd);
    server->readyFile_ = pattern;
    // Only the unique name is kept; polling treats a missing file and an empty one alike, as not
    // ready.
    std::filesystem::remove(server->readyFile_);

    std::vector<std::string> argv = {"node", std::string(ZT_SOURCE_DIR) + "/" + script, "--ready-file",
                                     server->readyFile_};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // These pointers reach into argv's strings, so argv must stay unchanged until execvp.
    std::vector<char*> raw;
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);

    pid_t pid = fork();
    if (pid < 0) {
        *error = "fork failed";
        return nullptr;
    }
    if (pid == 0) {
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) dup2(devnull, STDOUT_FILENO);
        execvp("node", raw.data());
        // _exit skips the exit handlers and stdio buffers inherited from the test program.
        _exit(127);
    }
    server->pid_ = pid;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(server->readyFile_);
        std::stringstream text;
        text << in.rdbuf();
        if (!text.str().empty()) {
            server->url_ = text.str();
            while (!server->url_.empty() && (server->url_.back() == '\n' || server->url_.back() == '\r'))
                server->url_.pop_back();
            return server;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            // Already reaped, so the destructor must not signal a pid the system may reuse. The
            // status is the raw wait value: exit code 127 reads as 32512.
            server->pid_ = -1;
            *error = "the server exited before it was ready (status " + std::to_string(status) + ")";
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    *error = "the server did not write its ready file within 20 s";
    return nullptr;
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        // 60 polls of 50 ms give about 3 s to end before SIGKILL.
        for (int i = 0; i < 60; ++i) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!readyFile_.empty()) std::filesystem::remove(readyFile_, ec);
}

}  // namespace zt::test
