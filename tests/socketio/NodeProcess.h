#pragma once
// NodeProcess runs one node script for a test or benchmark and reads the first line it prints: a fixture server's
// {"port":N} once it listens, or a peer client's result. The destructor stops it (SIGTERM, then SIGKILL) and reaps
// it. Calling thread only.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace zt::test {

class NodeProcess {
  public:
    // script is relative to the source tree; nullptr (with error set) when node or the script cannot start or
    // prints no line within the time limit.
    static std::unique_ptr<NodeProcess> Start(const std::string& script, const std::vector<std::string>& args,
                                              std::string* error,
                                              std::chrono::seconds limit = std::chrono::seconds(20));
    ~NodeProcess();
    NodeProcess(const NodeProcess&) = delete;
    NodeProcess& operator=(const NodeProcess&) = delete;

    // The port of a {"port":N} first line, 0 when the line holds none.
    [[nodiscard]] int Port() const { return port_; }
    [[nodiscard]] const std::string& FirstLine() const { return firstLine_; }
    // Kills the process at once and waits for it (a server crash, or the first half of a restart).
    void Kill();

    // Why tests that need node and devserver/node_modules cannot run here, or "" when they can.
    [[nodiscard]] static std::string MissingPrerequisite();

  private:
    NodeProcess() = default;
    int pid_ = -1;
    int port_ = 0;
    std::string firstLine_;
};

}  // namespace zt::test
