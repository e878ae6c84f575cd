#pragma once
// SandboxPhonePePlatform settles each order through the development server's sandbox checkout routes instead of a
// person in a browser: it pays it, fails it, or leaves it pending, as `outcome` says, and then answers the one
// string a gateway would. The built-in player (--bot) and the tests use it; it only ever talks to the server the
// client talks to (the payload's page must lie on it). Owned by PhonePeHelper; main thread only.
#include <functional>
#include <string>

#include "platform/device/IPhonePePlatform.h"
#include "platform/engine/Routine.h"

namespace zt {

class HttpClient;

enum class SandboxOutcome { Pay, Fail, LeavePending };

class SandboxPhonePePlatform : public IPhonePePlatform, public RoutineOwner {
  public:
    using ServerBase = std::function<std::string()>;

    SandboxPhonePePlatform(HttpClient& http, ServerBase serverBase);

    void InitializePhonePe(const std::string& environment, const std::string& merchantId,
                           const std::string& appSchema) override;
    void StartTransaction(const std::string& base64Payload, const std::string& checksum) override;

    SandboxOutcome outcome = SandboxOutcome::Pay;
    [[nodiscard]] int Started() const { return started_; }

  private:
    Task<void> Settle(std::string base64Payload, SandboxOutcome outcome);

    HttpClient& http_;
    ServerBase serverBase_;
    int started_ = 0;
};

}  // namespace zt
