#pragma once
// IPhonePePlatform is how the client hands a deposit order to the payment gateway's own flow and hears its one
// answer string. The Android shell does it with its PhonePe bridge; the desktop opens the order's checkout page in
// the system browser; tests and the built-in player pay through the development server's sandbox. Whoever owns
// the platform sets the receiver; a platform delivers exactly one answer per StartTransaction, on the main thread
// and never from inside StartTransaction itself.
//
// A platform that hands the payment to another program (the desktop's browser) says where the player pays
// (HandOff) and can be asked to open that page again, to answer now with where the order stands, or to stop
// waiting without an answer (Cancel: the owner then asks the server itself). The others do nothing for these.
#include <functional>
#include <string>

namespace zt {

// Where the player pays an order outside the client, and what is known of the browser showing it.
struct HandOff {
    enum class Browser {
        Starting,  // handed to the desktop's opener; the player has not left the window yet
        Left,      // the window lost the focus after the page was handed over: the browser most likely came up
        Failed,    // no browser could be started: the player opens the address by hand
        NotSeen,   // the opener said nothing went wrong, but the window kept the focus for a while
    };
    std::string checkoutUrl;
    Browser browser = Browser::Starting;
};

class IPhonePePlatform {
  public:
    using Receiver = std::function<void(const std::string& result)>;
    using HandOffReceiver = std::function<void(const HandOff& handOff)>;

    virtual ~IPhonePePlatform() = default;
    virtual void InitializePhonePe(const std::string& environment, const std::string& merchantId,
                                   const std::string& appSchema) = 0;
    virtual void StartTransaction(const std::string& base64Payload, const std::string& checksum) = 0;

    virtual void OpenAgain() {}
    virtual void CheckNow() {}
    virtual void Cancel() {}

    void SetReceiver(Receiver receiver) { receiver_ = std::move(receiver); }
    void SetHandOffReceiver(HandOffReceiver receiver) { handOffReceiver_ = std::move(receiver); }

  protected:
    void Deliver(const std::string& result) {
        if (receiver_) receiver_(result);
    }
    void Tell(const HandOff& handOff) {
        if (handOffReceiver_) handOffReceiver_(handOff);
    }

  private:
    Receiver receiver_;
    HandOffReceiver handOffReceiver_;
};

}  // namespace zt
