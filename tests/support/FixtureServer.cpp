/*
 * Wraps a node script as a test server; the constructor records a failed start in startError_
 * instead of throwing, so callers get an object either way and ask Running().
 */
#include "support/FixtureServer.h"

#include <cstdlib>

namespace zt::test {

// The function-local static is built on the first call and destroyed at normal program exit; a
// failed start is kept, not retried.
FixtureServer* FixtureServer::Shared() {
    static std::unique_ptr<FixtureServer> server(new FixtureServer({}));
    return server.get();
}

std::unique_ptr<FixtureServer> FixtureServer::Start(const std::vector<std::string>& arguments) {
    return std::unique_ptr<FixtureServer>(new FixtureServer(arguments));
}

FixtureServer::FixtureServer(const std::vector<std::string>& arguments) {
    if (std::system("node --version >/dev/null 2>&1") != 0) {
        nodeMissing_ = true;
        startError_ = "node is not on PATH";
        return;
    }
    node_ = NodeProcess::Start("tests/support/http_fixture_server.js", arguments, &startError_,
                               std::chrono::seconds(20), {.stdinPipe = true});
    if (node_ && node_->Port() <= 0) {
        startError_ = "the fixture server did not report its port (got \"" + node_->FirstLine() + "\")";
    }
}

std::string FixtureServer::Url(const std::string& path, const std::string& scheme) const {
    return scheme + "://127.0.0.1:" + std::to_string(node_ ? node_->Port() : 0) + path;
}

}  // namespace zt::test
