#pragma once
// NodeProcess runs one node script of the source tree for a test or benchmark and reads the first line it prints:
// a fixture server's {"port":N} once it listens, or a peer client's result. The process stops (SIGTERM, then
// SIGKILL) and is reaped when the object goes. Calling thread only.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace zt::test {

class NodeProcess {
  public:
    // `script` is relative to the source tree. Nothing (with the reason in `error`) when node or the script cannot
    // start or prints no line within `limit`. `options` may ask for a stdin pipe and extra environment; the output
    // is always the first-line pipe.
    static std::unique_ptr<NodeProcess> Start(const std::string& script, const std::vector<std::string>& args,
                                              std::string* error, std::chrono::seconds limit = std::chrono::seconds(20),
                                              ChildOptions options = {});

    // The port of a {"port":N} first line, 0 when the line holds none.
    [[nodiscard]] int Port() const { return port_; }
    [[nodiscard]] const std::string& FirstLine() const { return firstLine_; }
    [[nodiscard]] ChildProcess& Process() { return *process_; }
    // Kills the process at once and waits for it (a server crash, or the first half of a restart).
    void Kill() { process_->Kill(); }

    // Why tests that need node and devserver/node_modules cannot run here, or "" when they can.
    [[nodiscard]] static std::string MissingPrerequisite() { return NodeMissing(); }

  private:
    NodeProcess() = default;
    std::unique_ptr<ChildProcess> process_;
    std::string firstLine_;
    int port_ = 0;
};

}  // namespace zt::test
