/*
 * Opens an order's checkout page in the browser and polls its state until there is an answer to
 * deliver. StartTransaction starts the Watch coroutine; OnPause and CheckNow only raise cameBack_,
 * which Watch picks up to make a last read. Answers pass through Finish, which drops those of a
 * superseded transaction by comparing generation numbers.
 */
#include "platform/device/DesktopPhonePePlatform.h"

#include "platform/json/JsonDocument.h"
#include "platform/log/Log.h"
#include "platform/net/http/HttpClient.h"

namespace zt {

DesktopPhonePePlatform::DesktopPhonePePlatform(HttpClient& http, ServerBase serverBase, LinkOpener openLink)
    : http_(http), serverBase_(std::move(serverBase)), openLink_(std::move(openLink)) {}

void DesktopPhonePePlatform::InitializePhonePe(const std::string& environment, const std::string& merchantId,
                                               const std::string& appSchema) {
    (void)appSchema;
    Log::Info("PhonePe on the desktop: checkout pages open in the browser (" + environment + ", " + merchantId + ")");
}

void DesktopPhonePePlatform::StartTransaction(const std::string& base64Payload, const std::string& checksum) {
    (void)checksum;  // the server checks its own signature when the page is used
    // Raising the generation makes a late answer from the previous transaction fail the test in
    // Finish.
    int generation = ++generation_;
    StopAllRoutines();
    watching_ = false;
    std::string error;
    auto order = CheckoutOrder::Read(base64Payload, serverBase_ ? serverBase_() : "", &error);
    if (!order) {
        Log::Error("Checkout refused: " + error);
        StartRoutine(AnswerNextFrame(kFailed, generation));
        return;
    }
    // The flags are set before the link is opened, since CheckNow has no effect while watching_ is
    // false.
    watching_ = true;
    leftWindow_ = false;
    cameBack_ = false;
    StartRoutine(Watch(*order, generation));
    if (!openLink_ || !openLink_(order->checkoutUrl)) {
        // No browser: the player opens the page by hand; the watch goes on.
        Log::Error("Checkout page could not be opened in the browser");
        // With a handler the watch goes on while the player opens the address by hand. Without
        // one, the order is read once more and answered.
        if (onOpenFailed) onOpenFailed(order->checkoutUrl);
        else CheckNow();
    }
}

void DesktopPhonePePlatform::CheckNow() {
    if (watching_) cameBack_ = true;
}

// Regaining focus counts only after a loss during this watch, so a stray focus event does not end
// it.
void DesktopPhonePePlatform::OnPause(bool paused) {
    if (!watching_) return;
    if (paused)
        leftWindow_ = true;
    else if (leftWindow_)
        cameBack_ = true;
}

Task<void> DesktopPhonePePlatform::AnswerNextFrame(std::string result, int generation) {
    co_await NextFrame();
    Finish(generation, result);
}

// Returns "" for no reply, an HTTP error, bad JSON or a missing status alike; Watch treats that as
// undecided and polls again.
Task<std::string> DesktopPhonePePlatform::ReadState(CheckoutOrder order) {
    auto transfer = co_await order.Call(http_, HttpMethod::Get, "/state");
    if (!transfer->Answered() || transfer->IsHttpError()) co_return "";
    std::string error;
    auto document = json::JsonDocument::Parse(transfer->Body(), error);
    if (!document) co_return "";
    co_return document->Root().Member("data").Member("status").AsText().value_or("");
}

Task<void> DesktopPhonePePlatform::Watch(CheckoutOrder order, int generation) {
    double waited = 0;
    while (waited < kGiveUpSeconds) {
        // Sleep a poll period, but wake at once when the player comes back to the window.
        double slept = 0;
        // Sleeping in steps of 0.1 s lets a return to the window be noticed quickly. Only this
        // sleep counts towards the time limit, not the time requests take.
        while (slept < kPollSeconds && !cameBack_) {
            co_await WaitRealtime(0.1);
            slept += 0.1;
        }
        waited += slept;
        // Copied before the request: if the player returns while it is under way, the state read
        // may be too old, so the loop skips its sleep and reads again before answering pending.
        bool cameBack = cameBack_;
        std::string state = co_await ReadState(order);
        if (state == "SUCCESS") co_return Finish(generation, kPaid);
        if (state == "FAILED") co_return Finish(generation, kFailed);
        if (cameBack) co_return Finish(generation, kPending);
    }
    Finish(generation, kPending);
}

// watching_ is cleared before delivery, so that a transaction started by the receiver does not
// have its own flag cleared.
void DesktopPhonePePlatform::Finish(int generation, const std::string& result) {
    if (generation != generation_) return;
    watching_ = false;
    Deliver(result);
}

}  // namespace zt
