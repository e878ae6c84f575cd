#pragma once
// Starts tests/http/fixture_server.js with node on a free loopback port (the shared one for the life of the test
// program), and stops it at the end (closing its stdin, then SIGTERM). Main thread of the test program.
#include <sys/types.h>
#include <memory>
#include <string>
#include <vector>

namespace zt::test {

class FixtureServer {
  public:
    // The one server of this test program, started on first use.
    static FixtureServer* Shared();
    // A further server with extra arguments for the script (e.g. "--tls", key, certificate); stopped when it goes.
    static std::unique_ptr<FixtureServer> Start(const std::vector<std::string>& arguments);

    FixtureServer(const FixtureServer&) = delete;
    FixtureServer& operator=(const FixtureServer&) = delete;
    ~FixtureServer();

    // "http://127.0.0.1:PORT" followed by `path` (which starts with "/"); `scheme` replaces "http".
    [[nodiscard]] std::string Url(const std::string& path, const std::string& scheme = "http") const;
    [[nodiscard]] bool Running() const { return port_ > 0; }
    [[nodiscard]] bool NodeMissing() const { return nodeMissing_; }
    [[nodiscard]] const std::string& StartError() const { return startError_; }

  private:
    explicit FixtureServer(const std::vector<std::string>& arguments);

    pid_t pid_ = -1;
    int stdinFd_ = -1;
    int port_ = 0;
    bool nodeMissing_ = false;
    std::string startError_;
};

}  // namespace zt::test
