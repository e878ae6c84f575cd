#pragma once
// ServerProcess runs one node server for a test (the development server with extra flags, or a scripted server of
// the tests), reads its base URL from the ready file it writes, and stops it when it goes. The process itself is
// the shared support's child process (its environment rule, its stopping and reaping); its output goes to a log in
// a temporary folder, whose end a failed start reports and which a failed test keeps for a look. Main thread of the
// test program.
#include <memory>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace zt::test {

class ServerProcess {
  public:
    // `script` is relative to the source tree; it gets "--ready-file F" and then `arguments`. Nothing (with the
    // reason in `error`) when it does not come up within 20 s.
    static std::unique_ptr<ServerProcess> Start(const std::string& script, const std::vector<std::string>& arguments,
                                                std::string* error);
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // "http://127.0.0.1:PORT/".
    [[nodiscard]] const std::string& Url() const { return url_; }

  private:
    ServerProcess() = default;
    TempFolder folder_{"zt-test-server", TempFolder::Keep::OnFailure};
    std::unique_ptr<ChildProcess> child_;
    std::string url_;
};

}  // namespace zt::test
