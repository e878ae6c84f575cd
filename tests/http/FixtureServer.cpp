/*
 * Runs the script as a child process tied to this object by two pipes. The constructor spawns it
 * and blocks until the child reports a port; on failure it records the reason in startError_ and
 * leaves port_ at 0, which Running() reads as not running. The destructor closes the child's stdin
 * as the signal to quit and reaps the process.
 */
#include "FixtureServer.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>

extern char** environ;

namespace zt::test {

FixtureServer* FixtureServer::Shared() {
    // make_unique cannot reach the private constructor, hence the plain new.
    static std::unique_ptr<FixtureServer> server(new FixtureServer({}));
    return server.get();
}

std::unique_ptr<FixtureServer> FixtureServer::Start(const std::vector<std::string>& arguments) {
    return std::unique_ptr<FixtureServer>(new FixtureServer(arguments));
}

FixtureServer::FixtureServer(const std::vector<std::string>& arguments) {
    int toChild[2];
    int fromChild[2];
    // O_CLOEXEC keeps the pipe ends out of the child except for the two dup2 copies. An inherited
    // write end of toChild would keep the child's stdin from ever reaching end of file.
    if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) {
        startError_ = "pipe failed";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    std::string script = std::string(ZT_SOURCE_DIR) + "/tests/http/fixture_server.js";
    std::vector<std::string> words = {"node", script};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into words, so words must not change between here and the spawn.
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    int spawned = ::posix_spawnp(&pid_, "node", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    stdinFd_ = toChild[1];
    if (spawned != 0) {
        pid_ = -1;
        // posix_spawnp returns the error number itself, so errno is not consulted.
        nodeMissing_ = spawned == ENOENT;
        startError_ = std::string("cannot start node: ") + std::strerror(spawned);
        ::close(fromChild[0]);
        return;
    }
    // Wait (up to 20 s, for a loaded machine) for the "PORT n" line.
    std::string line;
    pollfd watch{fromChild[0], POLLIN, 0};
    while (line.find('\n') == std::string::npos && ::poll(&watch, 1, 20000) > 0) {
        char buffer[128];
        ssize_t got = ::read(fromChild[0], buffer, sizeof buffer);
        if (got <= 0) break;
        line.append(buffer, static_cast<size_t>(got));
    }
    ::close(fromChild[0]);
    // For a line "PORT 4123", atoi starts after the five-character prefix and gives 4123.
    if (line.rfind("PORT ", 0) == 0) port_ = std::atoi(line.c_str() + 5);
    if (port_ <= 0) startError_ = "the fixture server did not report its port (got \"" + line + "\")";
}

FixtureServer::~FixtureServer() {
    if (stdinFd_ >= 0) ::close(stdinFd_);  // the fixture exits when its stdin closes
    if (pid_ > 0) {
        // Up to 100 checks 20 ms apart give the child about two seconds to leave before SIGTERM.
        for (int i = 0; i < 100; ++i) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
            ::usleep(20000);
        }
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

std::string FixtureServer::Url(const std::string& path, const std::string& scheme) const {
    return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace zt::test
