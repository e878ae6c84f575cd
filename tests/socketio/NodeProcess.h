#pragma once
// NodeProcess runs one node script for a test (a fixture server) and reads the {"port":N} line it prints when it
// listens. The destructor stops it (SIGTERM, then SIGKILL) and reaps it. Test thread only.
#include <memory>
#include <string>
#include <vector>

namespace zt::test {

class NodeProcess {
  public:
    // script is relative to the source tree; nullptr (with error set) when node or the script cannot start.
    static std::unique_ptr<NodeProcess> Start(const std::string& script, const std::vector<std::string>& args,
                                              std::string* error);
    ~NodeProcess();
    NodeProcess(const NodeProcess&) = delete;
    NodeProcess& operator=(const NodeProcess&) = delete;

    [[nodiscard]] int Port() const { return port_; }
    // Kills the process at once and waits for it (a server crash, or the first half of a restart).
    void Kill();

    // Why tests that need node and devserver/node_modules cannot run here, or "" when they can.
    [[nodiscard]] static std::string MissingPrerequisite();

  private:
    NodeProcess() = default;
    int pid_ = -1;
    int port_ = 0;
};

}  // namespace zt::test
