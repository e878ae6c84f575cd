#pragma once
// PhonePeHelper is the client's side of the payment gateway hand-off: one persistent object "PhonePeManager" that
// passes a deposit order to the platform (IPhonePePlatform: the desktop's browser checkout unless something chose
// the sandbox) and hands the platform's one answer string to the callback of the transaction that is outstanding.
//
// Kept across scene changes; a second one placed in a later scene removes itself. The callback is cleared after
// its one answer and by ClearCallback (the deposit sheet calls it when it goes), so an answer can never run the
// code of a sheet that is gone or of an earlier order. An answer with no callback set is only logged. Main thread.
#include <functional>
#include <memory>
#include <string>

#include "platform/device/IPhonePePlatform.h"
#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"

namespace zt {

enum class SandboxOutcome;

class PhonePeHelper : public Component {
  public:
    static constexpr const char* kObjectName = "PhonePeManager";
    enum class ENVIRONMENT { SANDBOX = 0, PRODUCTION = 1 };
    using Callback = std::function<void(const std::string&)>;

    // The live helper, else one in the loaded scene, else a new "PhonePeManager" on the persistent root.
    static PhonePeHelper& Instance();
    [[nodiscard]] static const char* EnvironmentName(ENVIRONMENT environment);

    void Awake() override;
    void OnDestroy() override;

    void InitializePhonePe(ENVIRONMENT environment, const std::string& merchantId, const std::string& appSchema);
    // Keeps `onResult` as the callback (replacing any earlier one) and starts the platform's flow.
    void StartTransaction(const std::string& base64Payload, const std::string& checksum, Callback onResult);
    // The platform's answer.
    void OnTransactionResult(const std::string& result);
    // While the player pays outside the client: open the page again, answer now, or stop waiting (the callback is
    // dropped; the caller asks the server itself).
    void OpenCheckoutAgain();
    void CheckPaymentNow();
    void CancelTransaction();
    // Where the player pays the outstanding order, when the platform hands it to the browser.
    Signal<const HandOff&> onHandOff;
    void ClearCallback() { dataReceivedCallback = nullptr; }
    [[nodiscard]] bool HasCallback() const { return static_cast<bool>(dataReceivedCallback); }

    // Platform choice: the sandbox settles orders through the development server (tests, --bot).
    void UseSandbox(SandboxOutcome outcome);
    // The desktop's browser checkout (the default): pages go to DeviceHooks' link opener.
    void UseDesktop();
    void UsePlatform(std::unique_ptr<IPhonePePlatform> platform);
    [[nodiscard]] IPhonePePlatform* Platform() const { return platform.get(); }

    std::unique_ptr<IPhonePePlatform> platform;
    Callback dataReceivedCallback;
    static inline PhonePeHelper* instance = nullptr;

  private:
    Connection focus_;
};

}  // namespace zt
