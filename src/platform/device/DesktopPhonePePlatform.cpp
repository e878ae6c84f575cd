/*
 * Opens an order's checkout page in a browser and polls the page's state until there is one answer
 * to deliver. StartTransaction sets the shared state, starts the Watch routine and opens the page;
 * focus changes and CheckNow merely set flags that Watch picks up. Answers go through Finish,
 * which drops those of an outdated generation. A new transaction or Cancel raises the generation,
 * so late callbacks and routines of the earlier one have no effect.
 */
#include "platform/device/DesktopPhonePePlatform.h"

#include "platform/json/JsonDocument.h"
#include "platform/log/Log.h"
#include "platform/net/http/HttpClient.h"

namespace zt {

DesktopPhonePePlatform::DesktopPhonePePlatform(HttpClient& http, ServerBase serverBase, Browser browser,
                                               std::string opener, double browserGrace)
    : http_(http),
      serverBase_(std::move(serverBase)),
      browser_(std::move(browser)),
      opener_(std::move(opener)),
      browserGrace_(browserGrace) {}

void DesktopPhonePePlatform::InitializePhonePe(const std::string& environment, const std::string& merchantId,
                                               const std::string& appSchema) {
    (void)appSchema;
    Log::Info("PhonePe on the desktop: checkout pages open in the browser (" + environment + ", " + merchantId + ")");
}

void DesktopPhonePePlatform::StartTransaction(const std::string& base64Payload, const std::string& checksum) {
    (void)checksum;  // the server checks its own signature when the page is used
    int generation = ++generation_;
    StopAllRoutines();
    watching_ = false;
    handOff_.reset();
    std::string error;
    auto order = CheckoutOrder::Read(base64Payload, serverBase_ ? serverBase_() : "", &error);
    if (!order) {
        Log::Error("Checkout refused: " + error);
        // The refusal is delivered a frame later, so the caller is not answered from inside its
        // own StartTransaction call.
        StartRoutine(AnswerNextFrame(kFailed, generation));
        return;
    }
    watching_ = true;
    leftWindow_ = false;
    cameBack_ = false;
    readNow_ = false;
    // The hand-off and watching_ must be set before Open, because a browser that fails to start
    // calls BrowserFailed from within it, which ignores failures when either is missing.
    handOff_ = HandOff{order->checkoutUrl};
    StartRoutine(Watch(*order, generation));
    Tell(*handOff_);
    Open(order->checkoutUrl, generation);
}

void DesktopPhonePePlatform::Open(const std::string& url, int generation) {
    // The number is captured by the exit callback: if attempt 1 reports a failure after OpenAgain
    // has made attempt 2, BrowserFailed ignores it.
    int attempt = ++attempt_;
    sinceOpened_ = 0;
    LinkOpener::ExitWatch exited = [this, generation, attempt](bool succeeded) {
        if (!succeeded) BrowserFailed(generation, attempt);
    };
    bool started = browser_ ? browser_(url, exited) : opener_.Open(url, exited);
    if (!started) BrowserFailed(generation, attempt);
}

void DesktopPhonePePlatform::BrowserFailed(int generation, int attempt) {
    // No browser: the player opens the page by hand; the watch goes on.
    if (generation != generation_ || attempt != attempt_ || !watching_ || !handOff_) return;
    Log::Error("Checkout page could not be opened in the browser");
    SetBrowser(HandOff::Browser::Failed);
}

// Listeners are told of real changes only; setting the same state twice is silent.
void DesktopPhonePePlatform::SetBrowser(HandOff::Browser state) {
    if (!handOff_ || handOff_->browser == state) return;
    handOff_->browser = state;
    Tell(*handOff_);
}

// The generation stays the same, so the running watch goes on, while Open restarts the grace
// period. The state is set directly so that listeners are told even if it was Starting already.
void DesktopPhonePePlatform::OpenAgain() {
    if (!watching_ || !handOff_) return;
    handOff_->browser = HandOff::Browser::Starting;
    Tell(*handOff_);
    Open(handOff_->checkoutUrl, generation_);
}

void DesktopPhonePePlatform::CheckNow() {
    // This raises the same flag as a return to the window: Watch wakes at its next 0.1 second
    // step, reads the page once and answers, with pending if it is not settled.
    if (watching_) cameBack_ = true;
}

void DesktopPhonePePlatform::Cancel() {
    ++generation_;
    StopAllRoutines();
    watching_ = false;
    handOff_.reset();
}

void DesktopPhonePePlatform::OnPause(bool paused) {
    if (!watching_) return;
    if (paused) {
        // A regained focus counts only after a loss seen during this transaction.
        leftWindow_ = true;
        if (handOff_ && handOff_->browser != HandOff::Browser::Failed) SetBrowser(HandOff::Browser::Left);
    } else if (leftWindow_) {
        // Coming back ends the wait (pending unless paid), as the gateway's own flow does; but a player who had to
        // take the address to a browser by hand left for that, so the page is only read again at once.
        bool byHand = handOff_ &&
                      (handOff_->browser == HandOff::Browser::Failed || handOff_->browser == HandOff::Browser::NotSeen);
        (byHand ? readNow_ : cameBack_) = true;
    }
}

Task<void> DesktopPhonePePlatform::AnswerNextFrame(std::string result, int generation) {
    co_await NextFrame();
    Finish(generation, result);
}

// The order is taken by value so that it lives as long as the request. No answer, an HTTP error,
// bad JSON and a missing status all give an empty string, which Watch treats like an unsettled
// order and not as a failed payment.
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
        while (slept < kPollSeconds && !cameBack_ && !readNow_) {
            co_await WaitRealtime(0.1);
            slept += 0.1;
            sinceOpened_ += 0.1;
            opener_.Reap();  // a browser that failed to come up is noticed while the player waits
            // The transaction may have been replaced or cancelled during the sleep; the flags and
            // hand-off then belong to another one.
            if (generation != generation_) co_return;
            if (sinceOpened_ >= browserGrace_ && handOff_ && handOff_->browser == HandOff::Browser::Starting)
                SetBrowser(HandOff::Browser::NotSeen);
        }
        // Only time slept counts towards the limit, not the time the reads take.
        waited += slept;
        // Cleared before the read, so that a return during the read leads to another one.
        readNow_ = false;
        // Copied before the read for the same reason: if the player comes back while it runs, this
        // round does not answer pending on an older state. The flag stays set, so the next round
        // skips the sleep, reads again and answers.
        bool cameBack = cameBack_;
        std::string state = co_await ReadState(order);
        if (state == "SUCCESS") co_return Finish(generation, kPaid);
        if (state == "FAILED") co_return Finish(generation, kFailed);
        if (cameBack) co_return Finish(generation, kPending);
    }
    Finish(generation, kPending);
}

// The state is cleared before Deliver, so that if the receiver starts a new transaction at once,
// its fresh state is not wiped here.
void DesktopPhonePePlatform::Finish(int generation, const std::string& result) {
    if (generation != generation_) return;
    watching_ = false;
    handOff_.reset();
    Deliver(result);
}

}  // namespace zt
