#pragma once
// Starts tests/http/fixture_server.js with node on a free loopback port for the life of the test program, and
// stops it at the end (closing its stdin, then SIGTERM). Main thread of the test program.
#include <sys/types.h>
#include <string>

namespace zt::test {

class FixtureServer {
  public:
    // The one server of this test program, started on first use.
    static FixtureServer* Shared();

    FixtureServer(const FixtureServer&) = delete;
    FixtureServer& operator=(const FixtureServer&) = delete;
    ~FixtureServer();

    // "http://127.0.0.1:PORT" followed by `path` (which starts with "/").
    [[nodiscard]] std::string Url(const std::string& path) const;
    [[nodiscard]] bool Running() const { return port_ > 0; }
    [[nodiscard]] bool NodeMissing() const { return nodeMissing_; }
    [[nodiscard]] const std::string& StartError() const { return startError_; }

  private:
    FixtureServer();

    pid_t pid_ = -1;
    int stdinFd_ = -1;
    int port_ = 0;
    bool nodeMissing_ = false;
    std::string startError_;
};

}  // namespace zt::test
