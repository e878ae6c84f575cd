#pragma once
// DesktopPhonePePlatform is the payment hand-off of the desktop client: the order's checkout page (the development
// server's sandbox page, or an operator's pay page on the same server) opens in the system browser, and the one
// answer string comes when the page has been used (its state, polled every second, is paid or failed), when the
// player comes back to the window after leaving it, or when asked (CheckNow), whichever is first. Coming back
// before paying answers "PAYMENT_PENDING"; the store then asks the server, which has the last word.
//
// The page's address is told (HandOff) as soon as the order is read, so the player can always see it and open it
// again. A browser that could not be started is noticed: the opener could not start, or it ended with a failure
// (xdg-open exits non-zero when it found no browser to run). xdg-open may also exit 0 with nothing on the screen
// (a desktop whose default handler is broken), which no exit status shows; so when the window keeps the focus for
// `browserGrace` seconds after the hand-over, the page is taken as not seen and the player is told to open the
// address by hand. Losing the focus after the hand-over counts as the browser having come up. Either way the page
// is still watched, and a player who took the address to a browser by hand is not answered for coming back (the
// page is read at once instead). Cancel stops the watch without an answer.
//
// Owned by PhonePeHelper for the whole process; main thread only. A new transaction ends the watch of the one
// before it without an answer for it (there is only ever one outstanding).
#include <functional>
#include <optional>
#include <string>

#include "platform/device/CheckoutOrder.h"
#include "platform/device/IPhonePePlatform.h"
#include "platform/device/LinkOpener.h"
#include "platform/engine/Routine.h"

namespace zt {

class HttpClient;

class DesktopPhonePePlatform : public IPhonePePlatform, public RoutineOwner {
  public:
    static constexpr double kPollSeconds = 1.0;
    static constexpr double kGiveUpSeconds = 30 * 60;
    static constexpr double kBrowserGraceSeconds = 8;
    static constexpr const char* kPaid = "PAYMENT_SUCCESS";
    static constexpr const char* kFailed = "PAYMENT_ERROR";
    static constexpr const char* kPending = "PAYMENT_PENDING";

    using ServerBase = std::function<std::string()>;
    // Opens a page in the browser: false when the opener could not start; `exited` tells later whether it ended
    // well (it may never be called).
    using Browser = std::function<bool(const std::string& url, LinkOpener::ExitWatch exited)>;

    // Without `browser`, pages go to the desktop's opener (`opener`, xdg-open by default, found on PATH).
    DesktopPhonePePlatform(HttpClient& http, ServerBase serverBase, Browser browser = nullptr,
                           std::string opener = "xdg-open", double browserGrace = kBrowserGraceSeconds);

    void InitializePhonePe(const std::string& environment, const std::string& merchantId,
                           const std::string& appSchema) override;
    void StartTransaction(const std::string& base64Payload, const std::string& checksum) override;
    void OpenAgain() override;
    // Reads the order's state now and answers with it (pending when the page has not been used).
    void CheckNow() override;
    void Cancel() override;
    // The window lost (true) or regained (false) the focus: App::onPause.
    void OnPause(bool paused);

    [[nodiscard]] bool Watching() const { return watching_; }
    [[nodiscard]] const std::optional<HandOff>& CurrentHandOff() const { return handOff_; }

  private:
    void Open(const std::string& url, int generation);
    void BrowserFailed(int generation, int attempt);
    void SetBrowser(HandOff::Browser state);
    Task<void> Watch(CheckoutOrder order, int generation);
    Task<void> AnswerNextFrame(std::string result, int generation);
    // The order's state from its page ("SUCCESS", "FAILED", "PENDING"), or "" when it could not be read.
    Task<std::string> ReadState(CheckoutOrder order);
    void Finish(int generation, const std::string& result);

    HttpClient& http_;
    ServerBase serverBase_;
    Browser browser_;
    LinkOpener opener_;
    std::optional<HandOff> handOff_;
    double browserGrace_;
    double sinceOpened_ = 0;  // real seconds since the page was last handed to the browser
    int attempt_ = 0;         // counts the hand-overs, so a late exit of an earlier opener changes nothing
    int generation_ = 0;
    bool watching_ = false;
    bool leftWindow_ = false;
    bool readNow_ = false;
    bool cameBack_ = false;
};

}  // namespace zt
