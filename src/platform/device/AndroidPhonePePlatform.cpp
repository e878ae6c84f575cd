/*
 * Forwards PhonePe calls to the Android bridge through the callStatic hook. If the hook is unset
 * or reports that no call was made, initialization only logs a warning, while a transaction gets
 * an error answer on the next frame. After a successful call nothing is delivered here; the answer
 * arrives later through OnTransactionResult.
 */
#include "platform/device/AndroidPhonePePlatform.h"

#include "platform/log/Log.h"

namespace zt {

std::string AndroidPhonePePlatform::SdkEnvironment(const std::string& environment) {
    if (environment == "PRODUCTION") return "RELEASE";
    if (environment == "SANDBOX") return "SANDBOX";
    return environment;
}

void AndroidPhonePePlatform::InitializePhonePe(const std::string& environment, const std::string& merchantId,
                                               const std::string& appSchema) {
    (void)appSchema;  // the bridge takes no scheme
    // The first test is needed because calling an empty std::function throws.
    if (!callStatic || !callStatic(kBridgeClass, "initializePhonePe", {SdkEnvironment(environment), merchantId})) {
        Log::Warning("PhonePe bridge is not available on this system");
        return;
    }
    Log::Info("PhonePe initialized on Android.");
}

void AndroidPhonePePlatform::StartTransaction(const std::string& base64Payload, const std::string& checksum) {
    if (!callStatic || !callStatic(kBridgeClass, "startTransaction", {base64Payload, checksum, "/pg/v1/pay"})) {
        Log::Error("PhonePe bridge is not available on this system");
        StartRoutine(AnswerNextFrame("PAYMENT_ERROR"));
        return;
    }
    Log::Info("Transaction started on Android.");
}

// Takes the result by value, so the coroutine holds its own copy while suspended; a reference to
// the caller's temporary would dangle by the next frame.
Task<void> AndroidPhonePePlatform::AnswerNextFrame(std::string result) {
    co_await NextFrame();
    Deliver(result);
}

}  // namespace zt
