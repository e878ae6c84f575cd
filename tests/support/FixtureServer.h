#pragma once
// FixtureServer runs tests/support/http_fixture_server.js (node's own http and https, no packages) on a free
// loopback port: one shared server for the life of the test program, or further ones with extra arguments. The
// script exits when its stdin closes, so it ends with the test program even after a crash. Main thread of the test
// program.
#include <memory>
#include <string>
#include <vector>

#include "support/NodeProcess.h"

namespace zt::test {

class FixtureServer {
  public:
    // The one server of this test program, started on first use.
    static FixtureServer* Shared();
    // A further server with extra arguments for the script (e.g. "--tls", key, certificate); stopped when it goes.
    static std::unique_ptr<FixtureServer> Start(const std::vector<std::string>& arguments);

    FixtureServer(const FixtureServer&) = delete;
    FixtureServer& operator=(const FixtureServer&) = delete;

    // "http://127.0.0.1:PORT" followed by `path` (which starts with "/"); `scheme` replaces "http".
    [[nodiscard]] std::string Url(const std::string& path, const std::string& scheme = "http") const;
    [[nodiscard]] bool Running() const { return node_ && node_->Port() > 0; }
    [[nodiscard]] bool NodeMissing() const { return nodeMissing_; }
    [[nodiscard]] const std::string& StartError() const { return startError_; }

  private:
    explicit FixtureServer(const std::vector<std::string>& arguments);

    std::unique_ptr<NodeProcess> node_;
    bool nodeMissing_ = false;
    std::string startError_;
};

}  // namespace zt::test
