#pragma once
// DesktopPhonePePlatform is the payment hand-off of the desktop client: the order's checkout page (the development
// server's sandbox page, or an operator's pay page on the same server) opens in the system browser through the
// link opener, and the one answer string comes when the page has been used (its state, polled every second, is
// paid or failed) or when the player comes back to the window after leaving it, whichever is first. Coming back
// before paying answers "PAYMENT_PENDING"; the store then asks the server, which has the last word.
//
// When no browser can be opened the page is still watched: `onOpenFailed` tells the owner the address so the
// player can open it by hand, and CheckNow() answers at once with where the order stands.
//
// Owned by PhonePeHelper for the whole process; main thread only. A new transaction ends the watch of the one
// before it without an answer for it (there is only ever one outstanding).
#include <functional>
#include <string>

#include "platform/device/CheckoutOrder.h"
#include "platform/device/IPhonePePlatform.h"
#include "platform/engine/Routine.h"

namespace zt {

class HttpClient;

class DesktopPhonePePlatform : public IPhonePePlatform, public RoutineOwner {
  public:
    static constexpr double kPollSeconds = 1.0;
    static constexpr double kGiveUpSeconds = 30 * 60;
    static constexpr const char* kPaid = "PAYMENT_SUCCESS";
    static constexpr const char* kFailed = "PAYMENT_ERROR";
    static constexpr const char* kPending = "PAYMENT_PENDING";

    using ServerBase = std::function<std::string()>;
    using LinkOpener = std::function<bool(const std::string&)>;

    DesktopPhonePePlatform(HttpClient& http, ServerBase serverBase, LinkOpener openLink);

    void InitializePhonePe(const std::string& environment, const std::string& merchantId,
                           const std::string& appSchema) override;
    void StartTransaction(const std::string& base64Payload, const std::string& checksum) override;
    // The window lost (true) or regained (false) the focus: App::onPause.
    void OnPause(bool paused);
    // Reads the order's state now and answers with it (pending when the page has not been used).
    void CheckNow();

    std::function<void(const std::string& checkoutUrl)> onOpenFailed;

    [[nodiscard]] bool Watching() const { return watching_; }

  private:
    Task<void> Watch(CheckoutOrder order, int generation);
    Task<void> AnswerNextFrame(std::string result, int generation);
    // The order's state from its page ("SUCCESS", "FAILED", "PENDING"), or "" when it could not be read.
    Task<std::string> ReadState(CheckoutOrder order);
    void Finish(int generation, const std::string& result);

    HttpClient& http_;
    ServerBase serverBase_;
    LinkOpener openLink_;
    int generation_ = 0;
    bool watching_ = false;
    bool leftWindow_ = false;
    bool cameBack_ = false;
};

}  // namespace zt
