/*
 * Checks a PAN in a single request. A press validates the name and then the PAN, disables the
 * button and starts Verify, which posts the number, refreshes the user's data and reports the
 * result in an alert. The button becomes usable again when that alert closes, and on success the
 * sheet then goes back. Hide clears both fields, so a reopened sheet starts empty.
 */
#include "kyc/AutoPANKYCPopover.h"

#include "core/APIEndpoints.h"
#include "core/APIServices.h"
#include "core/SceneComponents.h"
#include "core/models/SimpleBaseModel.h"
#include "kyc/KycAlerts.h"
#include "kyc/KycPatterns.h"
#include "platform/art/Theme.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Node.h"
#include "platform/json/JsonObjectWriter.h"
#include "platform/log/Log.h"
#include "screens/FormAlerts.h"
#include "screens/MoneyRefresh.h"
#include "ui/EnterKey.h"
#include "ui/PopoverFrame.h"
#include "ui/Widgets.h"
#include "ui/nav/PopoverViewController.h"
#include "ui/nav/PrimaryButton.h"

namespace zt {

namespace {

using C = Theme::Colors;
// Positions below are derived from this height: the name field sits at 820 / 2 - 230 = 180 and the
// button at -820 / 2 + 130 = -280.
constexpr float kHeight = 820;
constexpr float kW = ui::kContentWidth;

}  // namespace

AutoPANKYCPopover* AutoPANKYCPopover::Create(Node* canvas) {
    ui::PopoverFrame frame = ui::MakeSheetFrame(canvas, "AutoPANKYCPopover", "Verify PAN", kHeight);
    auto* view = frame.root->AddComponent<AutoPANKYCPopover>();
    ui::Present(view, frame, view->wiring_);
    Node* card = frame.panel;
    view->nameInputField =
        ui::MakeTextField(card, "PanNameField", "Name as on your PAN card", {0, kHeight / 2 - 230}, {kW, 120});
    view->nameInputField->inputField->contentType = ContentType::Name;
    view->nameInputField->inputField->characterLimit = 100;
    view->panInputField =
        ui::MakeTextField(card, "PanNumberField", "PAN (ABCPE1234F)", {0, kHeight / 2 - 420}, {kW, 120});
    view->panInputField->inputField->contentType = ContentType::Alphanumeric;
    // Matches the ten characters of the sample ABCPE1234F: five letters, four digits and a letter.
    // The limit does not check that order; validatePanNumber does so on the press.
    view->panInputField->inputField->characterLimit = 10;
    screens::ClearErrorOnEdit(view->nameInputField, view->wiring_);
    screens::ClearErrorOnEdit(view->panInputField, view->wiring_);
    view->primaryButton =
        ui::MakePrimaryButton(card, "PanPrimaryButton", "Verify PAN", {0, -kHeight / 2 + 130}, {kW, 140});
    view->wiring_ += view->primaryButton->OnButtonPressed.Connect([view] { view->OnPrimaryButtonPressed(); });
    EnterKey::Attach(frame.root, view->primaryButton);
    view->PrepareForScene();
    return view;
}

bool AutoPANKYCPopover::validatePanNumber(const std::string& pan) {
    return KycPatterns::IsPan(pan);
}

void AutoPANKYCPopover::OnPrimaryButtonPressed() {
    if (primaryButton->Busy()) return;
    // Both errors are cleared before the checks, and the checks stop at the first failure, so one
    // message shows at a time. With an empty name and a bad PAN, only the name is marked.
    nameInputField->HideError();
    panInputField->HideError();
    if (nameInputField->text().empty()) return nameInputField->ShowError("Enter your Name as per PANCARD");
    const std::string pan = panInputField->text();
    if (pan.empty()) return panInputField->ShowError("Please Enter Pancard Number");
    if (!validatePanNumber(pan)) return panInputField->ShowError("Enter a Valid Pancard Number");
    primaryButton->SetInteractable(false);
    node()->StartRoutine(Verify());
}

Task<void> AutoPANKYCPopover::Verify() {
    const std::string pan = panInputField->text();
    // Registered before the request goes out, so the number is already known as a secret if the
    // request gets logged.
    Log::AddSecret(pan);
    auto answer = co_await APIServices::Instance().PostAsync<SimpleBaseModel>(
        APIEndpoints::verifyPAN, JsonObjectWriter().Add("pan", pan).Str(), true);
    // On a failure the alert's close action frees the button and the coroutine ends here, leaving
    // the typed values in place for another try.
    if (KycAlerts::NotifyFailure(
            answer, "KYC Submission Failed.\n", [this] { primaryButton->SetInteractable(true); }, alertClose_))
        co_return;
    co_await MoneyRefresh::UserNow();
    screens::Notify(
        "PAN Kyc Verified Successfully.",
        [this] {
            primaryButton->SetInteractable(true);
            // The sheet may have been closed before the alert was, so it goes back only if it is
            // still active.
            if (auto* popovers = PopoverViewController::Instance(); popovers && node()->ActiveSelf())
                popovers->GoBack(true);
        },
        alertClose_);
}

void AutoPANKYCPopover::Hide() {
    // Closing the sheet also frees the button, so it is usable when the sheet is shown again.
    primaryButton->SetInteractable(true);
    for (AdvancedInputField* field : {nameInputField, panInputField}) {
        field->SetText("");
        field->HideError();
    }
    SlideOut();
}

}  // namespace zt
