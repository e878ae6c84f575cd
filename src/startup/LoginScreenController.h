#pragma once
// LoginScreenController runs the login scene: it pre-fills the number from the phone's number picker, requests
// the OTP, tries to read it from the incoming SMS, falls back to typing it with a resend countdown, verifies it,
// keeps the returned token, loads the user's data and opens the main menu. Four views ("Login", "Verification",
// "OTP", "Done") slide in turn. The scene's controller, owned by the Login scene; main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Task.h"
#include "ui/nav/AnimatedView.h"
#include "ui/nav/ModalTransitionManager.h"

namespace zt {

class AdvancedInputField;
class ButtonListner;
class Button;
class Label;
class MultiTextInput;
class Node;
class PrimaryButton;

class LoginScreenController : public Component {
  public:
    void Start() override;

    void onGetStartedPresses();
    void OnVerifyPressed();
    void OnChangePhoneNumberPressed();
    void OnResendOTPPressed();
    // The back key (Escape on the desktop).
    void onBackKeyPressed();

    // The first run of exactly six digits in an SMS text, or "" when there is none.
    static std::string ExtractOtp(const std::string& sms);
    // The phone field's value for a number from the picker: its last ten characters.
    static std::string LastTenCharacters(const std::string& number);
    // Exactly ten ASCII digits.
    static bool IsValidPhoneNumber(const std::string& number);

    std::vector<Node*> animatedViews;
    AdvancedInputField* phoneNumberInput = nullptr;
    PrimaryButton* GetStartedButton = nullptr;
    Node* spinner = nullptr;
    MultiTextInput* otpInput = nullptr;
    PrimaryButton* VerifyButton = nullptr;
    Node* ResendOTPView = nullptr;
    Label* ResendOTPTimerLabel = nullptr;
    Label* phNoLabel = nullptr;
    Button* changeNumberButton = nullptr;
    Button* resendButton = nullptr;
    std::vector<Button*> otpBoxButtons;
    ButtonListner* backKey = nullptr;
    // Made at Start from animatedViews, named by their node names.
    std::unique_ptr<ModalTransitionManager> transitionManager;

    // The name of the view shown or arriving ("" before Start).
    [[nodiscard]] std::string CurrentViewName() const;

  private:
    Task<void> Begin();
    // Shows why the number was not taken and puts the typing back in its field.
    void RefuseNumber(const std::string& message);
    Task<void> SendOtp(std::string number);
    Task<void> AutoFetchOtp();
    Task<void> Verify(std::string otp);
    Task<void> ResendCountdown();
    Task<void> KeyboardWatcher();
    Task<void> Resend();
    void OpenManualEntry(const std::string& error);
    void StartCountdown();
    void ForgetToken();
    // After a spent code: the resend link at once (no countdown) and the error saying why.
    void OfferNewCode();
    // Slides to `view`; `arrived` runs once it has arrived, and never when no slide started (already there).
    void MoveTo(const std::string& view, std::function<void()> arrived = nullptr);

    std::string mobileNumber_;
    int counter_ = 0;
    RoutineHandle countdown_, watcher_;
    ConnectionBag connections_;
};

}  // namespace zt
