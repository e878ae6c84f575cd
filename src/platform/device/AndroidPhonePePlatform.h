#pragma once
// AndroidPhonePePlatform is the hand-off of the Android build: it calls the shell's bridge class
// "com.velmora.phonepeupi.PhonePeHelper" (static initializePhonePe(activity, environment, merchantId) and
// startTransaction(activity, base64Payload, checksum, "/pg/v1/pay")); the bridge answers by sending the result to
// the object "PhonePeManager", method OnTransactionResult. This desktop build has no Android runtime, so the calls
// go through `callStatic`, which the Android shell's glue sets; without it the platform answers each transaction
// at once with "PAYMENT_ERROR" rather than pretending that a payment started. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "platform/device/IPhonePePlatform.h"
#include "platform/engine/Routine.h"

namespace zt {

class AndroidPhonePePlatform : public IPhonePePlatform, public RoutineOwner {
  public:
    static constexpr const char* kBridgeClass = "com.velmora.phonepeupi.PhonePeHelper";
    // (class, static method, arguments after the activity); true when the call was made.
    using StaticCall = std::function<bool(const std::string&, const std::string&, const std::vector<std::string>&)>;

    // The SDK's word for an environment name: PRODUCTION -> RELEASE, SANDBOX -> SANDBOX, anything else unchanged.
    [[nodiscard]] static std::string SdkEnvironment(const std::string& environment);

    void InitializePhonePe(const std::string& environment, const std::string& merchantId,
                           const std::string& appSchema) override;
    void StartTransaction(const std::string& base64Payload, const std::string& checksum) override;
    // The bridge's answer (OnTransactionResult on "PhonePeManager").
    void OnTransactionResult(const std::string& result) { Deliver(result); }

    StaticCall callStatic;

  private:
    Task<void> AnswerNextFrame(std::string result);
};

}  // namespace zt
