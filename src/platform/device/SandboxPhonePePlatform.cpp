/*
 * Each started order runs as a routine that waits a frame, reads the order from the payload, posts
 * to its pay or fail route and delivers one result string. Refused payloads and failed requests
 * also end in a Deliver.
 */
#include "platform/device/SandboxPhonePePlatform.h"

#include "platform/device/CheckoutOrder.h"
#include "platform/device/DesktopPhonePePlatform.h"
#include "platform/log/Log.h"
#include "platform/net/http/HttpClient.h"

namespace zt {

SandboxPhonePePlatform::SandboxPhonePePlatform(HttpClient& http, ServerBase serverBase)
    : http_(http), serverBase_(std::move(serverBase)) {}

// The sandbox settles through the server's own routes: it needs none of the gateway's settings.
void SandboxPhonePePlatform::InitializePhonePe(const std::string& /*environment*/, const std::string& /*merchantId*/,
                                               const std::string& /*appSchema*/) {}

void SandboxPhonePePlatform::StartTransaction(const std::string& base64Payload, const std::string& checksum) {
    (void)checksum;
    // Counts refused payloads too, since Settle reads the order later. The outcome is copied here,
    // so changing it afterwards affects only later orders.
    ++started_;
    StartRoutine(Settle(base64Payload, outcome));
}

// Takes the payload by value because the caller's string may be gone once the routine resumes.
Task<void> SandboxPhonePePlatform::Settle(std::string base64Payload, SandboxOutcome how) {
    // The answer never comes from inside StartTransaction.
    co_await NextFrame();
    std::string error;
    auto order = CheckoutOrder::Read(base64Payload, serverBase_ ? serverBase_() : "", &error);
    if (!order) {
        Log::Error("Sandbox checkout refused: " + error);
        co_return Deliver(DesktopPhonePePlatform::kFailed);
    }
    // Answers without any request, so the server is not told.
    if (how == SandboxOutcome::LeavePending) co_return Deliver(DesktopPhonePePlatform::kPending);
    auto transfer = co_await order->Call(http_, HttpMethod::Post, how == SandboxOutcome::Pay ? "/pay" : "/fail");
    // A successful "/fail" call still delivers kFailed; so does a "/pay" that gets no answer or an
    // HTTP error.
    bool paid = how == SandboxOutcome::Pay && transfer->Answered() && !transfer->IsHttpError();
    Deliver(paid ? DesktopPhonePePlatform::kPaid : DesktopPhonePePlatform::kFailed);
}

}  // namespace zt
