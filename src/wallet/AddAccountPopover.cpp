/*
 * Builds the two add-account sheets and runs the submit path they share. A press on the add button
 * clears old errors, validates, locks the button and starts the request; the answer unlocks it and
 * ends in an alert, in a toast with the sheet closed, or in the subclass's refusal. The base works
 * through fields_, which AddField fills, so clearing and resetting reach each sheet's fields
 * without knowing them. BuildFrame has to come first in a Create, since it returns the panel that
 * the fields and the button are placed on.
 */
#include "wallet/AddAccountPopover.h"

#include "core/APIEndpoints.h"
#include "core/APIServices.h"
#include "core/DeviceHooks.h"
#include "core/SceneComponents.h"
#include "core/models/SimpleBaseModel.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Node.h"
#include "platform/json/JsonObjectWriter.h"
#include "screens/FormAlerts.h"
#include "ui/AlertSlider.h"
#include "ui/EnterKey.h"
#include "ui/PopoverFrame.h"
#include "ui/Widgets.h"
#include "ui/nav/PopoverViewController.h"
#include "ui/nav/PrimaryButton.h"
#include "wallet/AccountPatterns.h"

namespace zt {

namespace {

constexpr float kW = ui::kContentWidth;

// Shows `error` under the field, if there is one; whether the field passed (no error).
bool Check(AdvancedInputField* field, const char* error) {
    // A null error leaves the field as it is and does not remove an earlier message, which is why
    // OnAddButtonPressed hides them all before it validates.
    if (error) field->ShowError(error);
    return error == nullptr;
}

// What is wrong with a typed name, account number, IFSC or UPI id; nullptr when nothing is.
const char* NameError(const std::string& name) {
    // The one rule for a name is that it is not empty; no pattern is applied.
    return name.empty() ? "Enter your Name" : nullptr;
}
// Empty is told apart from malformed: "" asks for a number, while "12345678", one digit short of
// the minimum, is called invalid.
const char* AccountNumberError(const std::string& number) {
    if (number.empty()) return "Enter Bank Account Number";
    return AccountPatterns::IsBankAccountNumber(number) ? nullptr : "Enter A Valid Bank Account Number";
}
const char* IfscError(const std::string& ifsc) {
    if (ifsc.empty()) return "Enter IFSC Code";
    return AccountPatterns::IsIfsc(ifsc) ? nullptr : "Enter Valid IFSC Code";
}
// "a@okaxis" is refused, because at least two characters must stand before the "@".
const char* UpiError(const std::string& upi) {
    if (upi.empty()) return "Enter UPI Id";
    return AccountPatterns::IsUpiAddress(upi) ? nullptr : "Enter A UPI Id";
}

}  // namespace

// The name field becomes the first entry of fields_. Its y counts from the panel's middle: in a
// sheet 1180 high, 590 - 260 = 330.
Node* AddAccountPopover::BuildFrame(const ui::PopoverFrame& frame, const std::string& nameField) {
    ui::Present(this, frame, wiring_);
    Node* card = frame.panel;
    float height = frame.height;
    nameInputField = AddField(card, nameField, "Name as on the account", height / 2 - 260);
    nameInputField->inputField->contentType = ContentType::Name;
    return card;
}

// Makes a field and enters it in fields_, the list that OnAddButtonPressed and Hide walk; a field
// left out of it would keep its text and error. The limit of 100 is a default that Create may
// replace afterwards.
AdvancedInputField* AddAccountPopover::AddField(Node* card, const std::string& name, const std::string& placeholder,
                                                float y) {
    AdvancedInputField* field = ui::MakeTextField(card, name, placeholder, {0, y}, {kW, 120});
    field->inputField->characterLimit = 100;
    screens::ClearErrorOnEdit(field, wiring_);
    fields_.push_back(field);
    return field;
}

// Must run before the sheet is used: Hide and OnAddButtonPressed use addAccountButton without a
// null check.
void AddAccountPopover::AddButton(Node* card, float y) {
    addAccountButton = ui::MakePrimaryButton(card, node()->Name() + "AddButton", "Add Account", {0, y}, {kW, 140});
    wiring_ += addAccountButton->OnButtonPressed.Connect([this] { OnAddButtonPressed(); });
    EnterKey::Attach(node(), addAccountButton);
}

void AddAccountPopover::Show() {
    SlideIn();
}

void AddAccountPopover::OnAddButtonPressed() {
    // A press while a request is out is dropped, so the same account is not sent twice.
    if (addAccountButton->Busy()) return;
    for (AdvancedInputField* field : fields_) field->HideError();
    if (!Validate()) return;
    addAccountButton->SetInteractable(false);
    node()->StartRoutine(Send());
}

// Body() is read before the wait begins, so edits made while the request is out do not change what
// was sent.
Task<void> AddAccountPopover::Send() {
    auto answer =
        co_await APIServices::Instance().PostAsync<SimpleBaseModel>(APIEndpoints::addBankAccount, Body(), true);
    // Unlocked ahead of the three outcomes, so that none of them can leave the button locked.
    addAccountButton->SetInteractable(true);
    if (!answer) {
        AlertSlider::Instance()->Show(kNoAnswer, "OK", "");
        co_return;
    }
    if (Accepted(answer)) {
        DeviceHooks::ShowToast(SuccessToast());
        if (auto* popovers = PopoverViewController::Instance()) popovers->GoBack(true);
        co_return;
    }
    // The sheet stays open with its text, so the player can correct it and send again.
    ShowRefusal(answer->message.value_or("Something went wrong"));
}

// Show resets nothing, so the fields are emptied here. The button is unlocked too, as the sheet
// may be hidden while Send still waits.
void AddAccountPopover::Hide() {
    addAccountButton->SetInteractable(true);
    for (AdvancedInputField* field : fields_) {
        field->SetText("");
        field->HideError();
    }
    SlideOut();
}

AddBankAccPopoverView* AddBankAccPopoverView::Create(Node* canvas) {
    constexpr float kHeight = 1180;
    ui::PopoverFrame frame = ui::MakeSheetFrame(canvas, "AddBankAccPopoverView", "Add bank account", kHeight);
    auto* view = frame.root->AddComponent<AddBankAccPopoverView>();
    Node* card = view->BuildFrame(frame, "BankNameField");
    // Repeats the name field's position from BuildFrame, 330; the next three fields follow in
    // steps of 190, at 140, -50 and -240.
    float y = kHeight / 2 - 260;
    view->bankaccountInputField = view->AddField(card, "BankAccountField", "Account number", y - 190);
    view->confirmBankaccountInputField =
        view->AddField(card, "ConfirmBankAccountField", "Re-enter account number", y - 380);
    view->ifscInputField = view->AddField(card, "IfscField", "IFSC code", y - 570);
    for (AdvancedInputField* f : {view->bankaccountInputField, view->confirmBankaccountInputField}) {
        f->inputField->contentType = ContentType::IntegerNumber;
        f->inputField->keyboardType = KeyboardType::NumberPad;
        // 18 is the longest account number that validation accepts.
        f->inputField->characterLimit = 18;
    }
    view->ifscInputField->inputField->contentType = ContentType::Alphanumeric;
    // Four letters, the 0 and six more characters make 11.
    view->ifscInputField->inputField->characterLimit = 11;
    view->AddButton(card, -kHeight / 2 + 130);
    view->PrepareForScene();
    return view;
}

bool AddBankAccPopoverView::Validate() {
    const std::string name = nameInputField->text(), number = bankaccountInputField->text(),
                      again = confirmBankaccountInputField->text(), ifsc = ifscInputField->text();
    bool ok = Check(nameInputField, NameError(name));
    // Check stands left of && so that it runs even after a failure; the other way round, the later
    // fields would show no error. With all four fields empty, only the repeated number stays
    // silent, since "" equals "".
    ok = Check(bankaccountInputField, AccountNumberError(number)) && ok;
    // The number typed twice must agree: one slipped digit would send the winnings to a stranger's account.
    ok = Check(confirmBankaccountInputField, again != number ? "Account numbers do not match" : nullptr) && ok;
    ok = Check(ifscInputField, IfscError(ifsc)) && ok;
    return ok;
}

// The repeated number serves Validate alone and is not sent. Both sheets post to the same
// endpoint, and accountType tells the two bodies apart.
std::string AddBankAccPopoverView::Body() const {
    return JsonObjectWriter()
        .Add("accountNumber", bankaccountInputField->text())
        .Add("ifsc", ifscInputField->text())
        .Add("accountType", "bank_account")
        .Add("fullname", nameInputField->text())
        .Str();
}

void AddBankAccPopoverView::ShowRefusal(const std::string& message) {
    AlertSlider::Instance()->Show(message, "OK", "");
}

AddUPIAccPopoverView* AddUPIAccPopoverView::Create(Node* canvas) {
    constexpr float kHeight = 800;
    ui::PopoverFrame frame = ui::MakeSheetFrame(canvas, "AddUPIAccPopoverView", "Add UPI ID", kHeight);
    auto* view = frame.root->AddComponent<AddUPIAccPopoverView>();
    Node* card = view->BuildFrame(frame, "UpiNameField");
    view->upiInputField = view->AddField(card, "UpiField", "UPI ID (name@bank)", kHeight / 2 - 450);
    view->upiInputField->inputField->keyboardType = KeyboardType::EmailAddress;
    // The longest address accepted: 256 characters, the "@" and 64 letters make 321.
    view->upiInputField->inputField->characterLimit = 321;
    view->AddButton(card, -kHeight / 2 + 130);
    view->PrepareForScene();
    return view;
}

bool AddUPIAccPopoverView::Validate() {
    const std::string name = nameInputField->text(), upi = upiInputField->text();
    bool ok = Check(nameInputField, NameError(name));
    ok = Check(upiInputField, UpiError(upi)) && ok;
    return ok;
}

std::string AddUPIAccPopoverView::Body() const {
    return JsonObjectWriter()
        .Add("vpa", upiInputField->text())
        .Add("accountType", "vpa")
        .Add("fullname", nameInputField->text())
        .Str();
}

void AddUPIAccPopoverView::ShowRefusal(const std::string& message) {
    DeviceHooks::ShowToast(message);
}

}  // namespace zt
