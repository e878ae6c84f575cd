/*
 * Runs a two-step Aadhaar check whose current step is held in `otpSent`. The first press of the
 * primary button validates the number and starts SendOtp, which stores the server's reference in
 * `refId` and unlocks the OTP field; the next press sends that reference with the typed OTP
 * through VerifyOtp. Both steps disable the primary button before their coroutine starts, so a
 * second request cannot overlap the first. Hide goes through Reset, so the sheet reopens at the
 * first step with no reference kept.
 */
#include "kyc/AutoAADHARKYCPopoverView.h"

#include "core/APIEndpoints.h"
#include "core/APIServices.h"
#include "core/SceneComponents.h"
#include "core/models/SimpleBaseModel.h"
#include "core/models/aadharOTP.h"
#include "kyc/KycAlerts.h"
#include "kyc/KycPatterns.h"
#include "platform/art/Theme.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/json/JsonObjectWriter.h"
#include "platform/log/Log.h"
#include "screens/FormAlerts.h"
#include "screens/MoneyRefresh.h"
#include "ui/AlertSlider.h"
#include "ui/EnterKey.h"
#include "ui/PopoverFrame.h"
#include "ui/Widgets.h"
#include "ui/nav/PopoverViewController.h"
#include "ui/nav/PrimaryButton.h"

namespace zt {

namespace {

using C = Theme::Colors;
// The layout below derives from this height: the number field sits at 1020 / 2 - 290 = 220 and the
// primary button at -1020 / 2 + 130 = -380, so a new height moves both.
constexpr float kHeight = 1020;
constexpr float kW = ui::kContentWidth;

}  // namespace

AutoAADHARKYCPopoverView* AutoAADHARKYCPopoverView::Create(Node* canvas) {
    ui::PopoverFrame frame = ui::MakeSheetFrame(canvas, "AutoAADHARKYCPopoverView", "Verify Aadhaar", kHeight);
    auto* view = frame.root->AddComponent<AutoAADHARKYCPopoverView>();
    ui::Present(view, frame, view->wiring_);
    Node* card = frame.panel;
    ui::MakeLabel(card, "Caption", "We send an OTP to the mobile number linked to your Aadhaar", Theme::Fonts::Caption,
                  C::TextSecondary, {0, kHeight / 2 - 170}, {kW, 50}, {.shrinkToFit = true});
    view->aadharInputField =
        ui::MakeTextField(card, "AadhaarNumberField", "12-digit Aadhaar number", {0, kHeight / 2 - 290}, {kW, 120});
    view->aadharInputField->inputField->keyboardType = KeyboardType::NumberPad;
    // Caps the length only from above; a shorter entry, say 11 digits, is still possible and is
    // caught by ValidateNumber.
    view->aadharInputField->inputField->characterLimit = 12;
    view->otpInputField = ui::MakeTextField(card, "AadhaarOtpField", "6-digit OTP", {0, kHeight / 2 - 480}, {kW, 120});
    view->otpInputField->inputField->contentType = ContentType::Pin;
    view->otpInputField->inputField->keyboardType = KeyboardType::NumberPad;
    view->otpInputField->inputField->characterLimit = 6;
    screens::ClearErrorOnEdit(view->aadharInputField, view->wiring_);
    screens::ClearErrorOnEdit(view->otpInputField, view->wiring_);
    view->newOtpButton = ui::MakeButton(card, "NewOtpButton", "Send a new OTP", {0, kHeight / 2 - 660}, {500, 80},
                                        C::Surface, C::Primary);
    view->primaryButton =
        ui::MakePrimaryButton(card, "AadhaarPrimaryButton", "SendOTP", {0, -kHeight / 2 + 130}, {kW, 140});
    view->wiring_ += view->primaryButton->OnButtonPressed.Connect([view] { view->OnPrimaryButtonPressed(); });
    view->wiring_ += view->newOtpButton->onClick.Connect([view] { view->OnNewOtpPressed(); });
    EnterKey::Attach(frame.root, view->primaryButton);
    view->PrepareForScene();
    // Must come after all four widget pointers are set, because Reset dereferences each of them.
    view->Reset();
    return view;
}

// Keeps the field's look in step with its state: full colour when it accepts input, 40% alpha when
// it does not. The background is skipped if the node has no Image.
void AutoAADHARKYCPopoverView::EnableOtp(bool enabled) {
    otpInputField->Enable(enabled);
    // A field that cannot be typed in yet looks it.
    if (auto* back = otpInputField->node()->GetComponent<Image>())
        back->color = enabled ? Theme::Colors::Secondary : Theme::Colors::Secondary.WithAlpha(0.4f);
}

void AutoAADHARKYCPopoverView::Show() {
    SlideIn();
    // Reapplies the lock from `otpSent`, so the OTP field matches the current step each time the
    // sheet is shown.
    EnableOtp(otpSent);
}

// Shows the problem on the number field itself and returns false; a valid number also clears an
// earlier error. Empty input is tested first so that it gets its own message instead of the length
// one.
bool AutoAADHARKYCPopoverView::ValidateNumber() {
    const std::string number = aadharInputField->text();
    if (number.empty()) {
        aadharInputField->ShowError("Please Enter Aadhar Number");
        return false;
    }
    if (!KycPatterns::HasAadhaarLength(number)) {
        aadharInputField->ShowError("AADHAR Number should be 12 Digit");
        return false;
    }
    aadharInputField->HideError();
    return true;
}

// One button serves both steps, chosen by `otpSent`. The number is checked in either step,
// although VerifyOtp sends the reference and not the number.
void AutoAADHARKYCPopoverView::OnPrimaryButtonPressed() {
    if (primaryButton->Busy()) return;
    if (!ValidateNumber()) return;
    if (!otpSent) {
        primaryButton->SetInteractable(false);
        node()->StartRoutine(SendOtp());
        return;
    }
    const std::string otp = otpInputField->text();
    if (otp.empty()) return otpInputField->ShowError("Please Enter OTP You Received");
    if (!KycPatterns::HasOtpLength(otp)) return otpInputField->ShowError("OTP Should be 6 Digits");
    otpInputField->HideError();
    primaryButton->SetInteractable(false);
    node()->StartRoutine(VerifyOtp());
}

// Replaces the reference while staying in the second step. `otpSent` and `refId` are left alone
// here, so if the new request fails the earlier reference is still the one submitted.
void AutoAADHARKYCPopoverView::OnNewOtpPressed() {
    // The busy test is needed because this is a separate button that stays active during a
    // request. ValidateNumber stands last since it can show an error, which a press ignored for
    // the other reasons must not do.
    if (primaryButton->Busy() || !otpSent || !ValidateNumber()) return;
    primaryButton->SetInteractable(false);
    // The typed OTP belongs to the reference about to be replaced.
    otpInputField->SetText("");
    otpInputField->HideError();
    node()->StartRoutine(SendOtp());
}

Task<void> AutoAADHARKYCPopoverView::SendOtp() {
    const std::string number = aadharInputField->text();
    Log::AddSecret(number);  // never in a log line, whatever the transport reports
    auto answer = co_await APIServices::Instance().PostAsync<aadharOTP>(
        APIEndpoints::generateAadharOTP, JsonObjectWriter().Add("aadhaar_number", number).Str(), true);
    // Handed to the failure alerts as their close action, so the button stays disabled until the
    // user dismisses the alert. The success path enables it directly instead.
    auto ready = [this] { primaryButton->SetInteractable(true); };
    // A successful answer without `ref_id` is not enough to go on, since the second step has
    // nothing to send without it; that case falls through to the last alert.
    if (Succeeded(answer) && answer->data->ref_id) {
        refId = *answer->data->ref_id;
        otpSent = true;
        EnableOtp(true);
        newOtpButton->node()->SetActive(true);
        primaryButton->ChangeText("Submit OTP");
        primaryButton->SetInteractable(true);
        AlertSlider::Instance()->Show("OTP Sent to your AADHAR Linked Number.\nEnter the OTP", "OK", "");
        co_return;
    }
    if (!KycAlerts::NotifyFailure(answer, "KYC Submission Failed.\n", ready, alertClose_))
        screens::Notify("KYC Submission Failed.\nTry Again later.", ready, alertClose_);  // success without a reference
}

Task<void> AutoAADHARKYCPopoverView::VerifyOtp() {
    std::string body = JsonObjectWriter().Add("ref_id", refId).Add("otp", otpInputField->text()).Str();
    auto answer =
        co_await APIServices::Instance().PostAsync<SimpleBaseModel>(APIEndpoints::verifyAadharOTP, body, true);
    // True only when the server did answer but turned the request down. With no answer at all the
    // OTP may still be right, so the field is not marked as invalid.
    bool refused = answer && !Accepted(answer);
    if (KycAlerts::NotifyFailure(
            answer, "KYC Verification Failed.\n",
            [this, refused] {
                // Runs when the alert closes, after the coroutine has ended, which is why
                // `refused` is captured by value.
                primaryButton->SetInteractable(true);
                if (refused) otpInputField->ShowError("Invalid OTP");
            },
            alertClose_))
        co_return;
    // Awaited before the success alert, so the user's data refresh has finished by the time the
    // sheet can close.
    co_await MoneyRefresh::UserNow();
    screens::Notify(
        "KYC Verification Successfull.\n" + answer->message.value_or(""),
        [this] {
            primaryButton->SetInteractable(true);
            // Steps back only while this sheet is still active; if it was closed before the alert,
            // there is nothing left here to leave.
            if (auto* popovers = PopoverViewController::Instance(); popovers && node()->ActiveSelf())
                popovers->GoBack(true);
        },
        alertClose_);
}

// Puts the widgets and the state back to the first step together. Clearing `otpSent` without
// `refId`, or the reverse, would leave the button's text and its action out of step with the
// stored reference.
void AutoAADHARKYCPopoverView::Reset() {
    primaryButton->SetInteractable(true);
    primaryButton->ChangeText("SendOTP");
    for (AdvancedInputField* field : {aadharInputField, otpInputField}) {
        field->SetText("");
        field->HideError();
    }
    otpSent = false;
    refId.clear();
    EnableOtp(false);
    newOtpButton->node()->SetActive(false);
}

void AutoAADHARKYCPopoverView::Hide() {
    Reset();
    SlideOut();
}

}  // namespace zt
