#pragma once
// AutoAADHARKYCPopoverView is the Aadhaar OTP sheet: step 1 sends the number and gets a reference; step 2 sends
// that reference with the OTP the user received. An OTP that expired, was used up by wrong tries or was replaced
// can be replaced from the sheet ("Send a new OTP": a new reference for the number in the field). The button is
// busy while a request is out and usable again after any close of the outcome alert, a backdrop tap included.
// Closing the sheet returns it to step 1. The Aadhaar number is never logged. Main thread only.
#include <string>

#include "platform/engine/Signal.h"
#include "platform/engine/Task.h"
#include "ui/nav/PopoverView.h"

namespace zt {

class AdvancedInputField;
class Button;
class Node;
class PrimaryButton;

class AutoAADHARKYCPopoverView : public PopoverView {
  public:
    static AutoAADHARKYCPopoverView* Create(Node* canvas);

    using PopoverView::Show;
    void Show() override;
    void Hide() override;
    void OnFocus(bool dataUpdated) override { (void)dataUpdated; }
    void OnPrimaryButtonPressed();
    void OnNewOtpPressed();

    [[nodiscard]] const std::string& RefId() const { return refId; }
    [[nodiscard]] bool OtpSent() const { return otpSent; }

    AdvancedInputField* aadharInputField = nullptr;
    AdvancedInputField* otpInputField = nullptr;
    PrimaryButton* primaryButton = nullptr;
    Button* newOtpButton = nullptr;

  private:
    bool ValidateNumber();
    void EnableOtp(bool enabled);
    void Reset();
    Task<void> SendOtp();
    Task<void> VerifyOtp();

    bool otpSent = false;
    std::string refId;
    Connection alertClose_;
    ConnectionBag wiring_;
};

}  // namespace zt
