#pragma once
// ServerProcess runs one node server for a test (the development server with extra flags, or the scripted server
// beside this file), reads its base URL from the ready file it writes, and stops it (SIGTERM, then SIGKILL) when
// it goes. Main thread of the test program.
#include <sys/types.h>
#include <memory>
#include <string>
#include <vector>

namespace zt::test {

class ServerProcess {
  public:
    // `script` is relative to the source tree; it gets "--ready-file F" and then `arguments`. Nothing (with the
    // reason in `error`) when it does not come up within 20 s.
    static std::unique_ptr<ServerProcess> Start(const std::string& script, const std::vector<std::string>& arguments,
                                                std::string* error);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // "http://127.0.0.1:PORT/".
    [[nodiscard]] const std::string& Url() const { return url_; }

  private:
    ServerProcess() = default;
    pid_t pid_ = -1;
    std::string url_;
    std::string readyFile_;
};

}  // namespace zt::test
