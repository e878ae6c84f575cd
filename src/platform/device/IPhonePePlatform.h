#pragma once
// IPhonePePlatform is how the client hands a deposit order to the payment gateway's own flow and hears its one
// answer string. The Android shell does it with its PhonePe bridge; the desktop opens the order's checkout page in
// the system browser; tests and the built-in player pay through the development server's sandbox. Whoever owns
// the platform sets the receiver; a platform delivers exactly one answer per StartTransaction, on the main thread
// and never from inside StartTransaction itself.
#include <functional>
#include <string>

namespace zt {

class IPhonePePlatform {
  public:
    using Receiver = std::function<void(const std::string& result)>;

    virtual ~IPhonePePlatform() = default;
    virtual void InitializePhonePe(const std::string& environment, const std::string& merchantId,
                                   const std::string& appSchema) = 0;
    virtual void StartTransaction(const std::string& base64Payload, const std::string& checksum) = 0;

    void SetReceiver(Receiver receiver) { receiver_ = std::move(receiver); }

  protected:
    void Deliver(const std::string& result) {
        if (receiver_) receiver_(result);
    }

  private:
    Receiver receiver_;
};

}  // namespace zt
