#include "wallet/DepositCalcPopover.h"

#include "core/APIEndpoints.h"
#include "core/APIServices.h"
#include "core/Constants.h"
#include "core/DataContexts.h"
#include "core/Debug.h"
#include "core/DeviceHooks.h"
#include "core/Preferences.h"
#include "core/models/PayPage2.h"
#include "platform/art/Theme.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/json/JsonNode.h"
#include "platform/json/JsonObjectWriter.h"
#include "platform/store/PrefsStore.h"
#include "screens/MoneyRefresh.h"
#include "ui/AlertSlider.h"
#include "ui/Loader.h"
#include "ui/PopoverFrame.h"
#include "ui/Widgets.h"
#include "ui/nav/PopoverViewController.h"
#include "ui/nav/PrimaryButton.h"
#include "wallet/MoneyMath.h"
#include "wallet/MoneySheet.h"
#include "wallet/PhonePeHelper.h"

namespace zt {

namespace {

using C = Theme::Colors;
constexpr float kSheetHeight = 1330;

// The gateway's answer after the sheet that asked is gone: the wallet follows and the user hears of it.
void LateAnswer(const std::string& status) {
    Debug::Log("Payment answer after its sheet closed: " + status);
    MoneyRefresh::UserAndWallet();
    DeviceHooks::ShowToast("Your payment is being confirmed; your wallet will show it.");
}

}  // namespace

DepositCalcPopover* DepositCalcPopover::Create(Node* canvas) {
    ui::PopoverFrame frame = ui::MakeSheetFrame(canvas, "DepositCalcPopover", "Add Cash", kSheetHeight);
    auto* view = frame.root->AddComponent<DepositCalcPopover>();
    ui::Present(view, frame, view->wiring_, [view] { view->OnCancelButtonPressed(); });
    Node* card = frame.panel;
    float y = kSheetHeight / 2 - 210;
    auto row = [&](const char* name, const char* caption, Label** caption_out, Label** value, bool strong = false) {
        auto made = MoneySheet::MakeValueRow(card, name, caption, y,
                                             strong ? MoneySheet::Emphasis::Strong : MoneySheet::Emphasis::Plain);
        if (caption_out) *caption_out = made.caption;
        *value = made.value;
        y -= strong ? 100 : 80;
        return made;
    };
    row("CashToAdd", "Cash to add", nullptr, &view->cashToAddValLabel, true);
    ui::MakeDivider(card, "Rule1", {0, y + 35}, ui::kContentWidth);
    y -= 20;
    row("ExclTax", "Value excluding tax", nullptr, &view->exlTaxValLabel);
    row("Sgst", "SGST #", &view->sgstLabel, &view->sgstValLabel);
    row("Cgst", "CGST #", &view->cgstLabel, &view->cgstValLabel);
    row("TotalGst", "Total GST #", &view->totalGstLabel, &view->totalGstValLabel);
    row("DiscountBonus", "Discount bonus (GST back)", nullptr, &view->discountBonusValLabel);
    auto bonus = row("AdditionalBonus", "Additional bonus", nullptr, &view->AdditionalBonusValLabel);
    view->AdditionalBonusGO = bonus.caption->node()->Parent();
    ui::MakeDivider(card, "Rule2", {0, y + 35}, ui::kContentWidth);
    y -= 20;
    row("AddCash", "Amount credited", nullptr, &view->AddCashValLabel, true);
    view->AddCashValLabel->color = C::Success;

    auto buttons = ui::MakeSheetButtons(
        frame, "DepositButton", "Deposit", "CancelButton", [view] { view->OnDepositButtonPressed(); },
        [view] { view->OnCancelButtonPressed(); }, view->wiring_);
    view->DepositButton = buttons.action;
    view->CancelButton = buttons.cancel;
    view->PrepareForScene();
    return view;
}

void DepositCalcPopover::Show(const ArgumentList& args) {
    if (!isLoaded) {
        isLoaded = true;
        settings_.Start([this](const PaymentSettingsData& settings) {
            TakeSettings(settings);
            ComputeLabels();
        });
    }
    if (OrderOutstanding()) {
        // The sheet is still busy with its order: a second order cannot start from it.
        DeviceHooks::ShowToast("A payment is already in progress");
        return;
    }
    amountToDeposit = Extentions::GetValueByKey<int>(args, Constants::KDepositAmount).value_or(0);
    SlideIn();
    ComputeLabels();
    // Percentages not known yet: asked again; the watch fills the sheet when they come.
    settings_.RefreshIfMissing();
}

void DepositCalcPopover::TakeSettings(const PaymentSettingsData& settings) {
    sgstPerc = settings.sgst;
    cgstPerc = settings.cgst;
    totalGstPerc = sgstPerc + cgstPerc;
    bonusPerc = settings.bonus;
}

void DepositCalcPopover::ComputeLabels() {
    if (!settings_.Have()) {
        for (Label* label : {cashToAddValLabel, exlTaxValLabel, sgstValLabel, cgstValLabel, totalGstValLabel,
                             discountBonusValLabel, AdditionalBonusValLabel, AddCashValLabel})
            label->text = "...";
        ui::ShowDisabled(DepositButton);
        CancelButton->SetInteractable(true);
        return;
    }
    sgstLabel->text = MoneyText::WithPercent(sgstLabel->text, sgstPerc);
    cgstLabel->text = MoneyText::WithPercent(cgstLabel->text, cgstPerc);
    totalGstLabel->text = MoneyText::WithPercent(totalGstLabel->text, cgstPerc + sgstPerc);
    PaymentSettingsData settings;
    settings.sgst = sgstPerc;
    settings.cgst = cgstPerc;
    settings.bonus = bonusPerc;
    DepositBreakdown d = DepositBreakdown::Compute(amountToDeposit, settings);
    cashToAddValLabel->text = MoneyText::Rupees(d.amount);
    exlTaxValLabel->text = MoneyText::Rupees(d.exclTax);
    sgstValLabel->text = "-" + MoneyText::Rupees(d.sgst);
    cgstValLabel->text = "-" + MoneyText::Rupees(d.cgst);
    totalGstValLabel->text = "-" + MoneyText::Rupees(d.totalGst);
    if (!d.consistent)
        Debug::LogError("Amount Mismatch : " + MoneyText::Shortest(d.exclTax + d.sgst + d.cgst) + " " +
                        std::to_string(amountToDeposit));
    discountBonusValLabel->text = "+" + MoneyText::Rupees(d.discountBonus);
    AdditionalBonusValLabel->text = "+" + MoneyText::Rupees(d.additionalBonus);
    AddCashValLabel->text = MoneyText::Rupees(d.credited);
    if (bonusPerc <= 0) AdditionalBonusGO->SetActive(false);
    if (!OrderOutstanding()) SetButtons(true);
}

void DepositCalcPopover::SetButtons(bool interactable) {
    DepositButton->SetInteractable(interactable && settings_.Have());
    if (interactable && !settings_.Have()) ui::ShowDisabled(DepositButton);
    CancelButton->SetInteractable(interactable);
}

AlertSlider* DepositCalcPopover::Alert(const std::string& message, const std::string& primary,
                                       const std::string& secondary) {
    lastMessage_ = message;
    return AlertSlider::Instance()->Show(message, primary, secondary);
}

void DepositCalcPopover::OnDepositButtonPressed() {
    if (OrderOutstanding() || DepositButton->Busy() || !settings_.Have()) return;
    SetButtons(false);
    node()->StartRoutine(RequestOrder());
}

Task<void> DepositCalcPopover::RequestOrder() {
    std::string body = JsonObjectWriter().Add("amount", amountToDeposit).Str();
    auto answer = co_await APIServices::Instance().PostAsync<PayPage2>(APIEndpoints::requestDeposit, body, true);
    const PayPageData2* order = answer && answer->success && answer->data ? &*answer->data : nullptr;
    if (!order || !order->transactionId || order->transactionId->empty() || !order->base64Payload || !order->checksum) {
        SetButtons(true);
        // A refusal says why (a limit, an inactive account); only a missing answer is "try again later".
        std::string message = answer && !answer->success && answer->message && !answer->message->empty()
                                  ? *answer->message
                                  : kOrderRefused;
        Alert(message, "OK");
        co_return;
    }
    std::string id = *order->transactionId;
    Preferences::Encrypted().SetString(Constants::KLastTID, id);
    pendingTransactionId_ = id;
    auto life = node()->LifeToken();
    PhonePeHelper::Instance().StartTransaction(*order->base64Payload, *order->checksum,
                                               [this, life](const std::string& status) {
                                                   if (life.expired()) return LateAnswer(status);
                                                   ProcessCallBack(status);
                                               });
}

void DepositCalcPopover::ProcessCallBack(const std::string& status) {
    // Checked against this sheet's own order; the stored last id is only the fallback the app keeps.
    std::string id = pendingTransactionId_;
    if (id.empty()) id = Preferences::Encrypted().GetString(Constants::KLastTID, "");
    node()->StartRoutine(CheckStatus(status, id));
}

Task<void> DepositCalcPopover::CheckStatus(std::string status, std::string id) {
    SetButtons(true);
    DepositButton->SetInteractable(false);  // until the outcome is known
    CancelButton->SetInteractable(false);
    Loader::Instance().Show("Payment Status : " + status);
    if (id.empty()) {
        pendingTransactionId_.clear();
        Loader::Instance().Hide();
        SetButtons(true);
        Alert(kOrderRefused, "OK");
        CloseSheet();
        co_return;
    }
    Loader::Instance().Show("Transaction ID : " + id);
    auto answer =
        co_await APIServices::Instance().GetAsync<Transaction>(APIEndpoints::checkTransaction + id, std::nullopt, true);
    pendingTransactionId_.clear();
    SetButtons(true);
    if (!answer) {
        // No answer says nothing about the payment: it may have gone through. Never "Failed".
        Loader::Instance().Hide();
        MoneyRefresh::UserAndWallet();
        Alert(kNotConfirmed, "OK")->OnPrimaryAction([this] { CloseSheet(); });
        co_return;
    }
    Loader::Instance().Show("Status : " + answer->message.value_or(""));
    if (answer->success && json::EqualsIgnoringCase(answer->message.value_or(""), "Success")) {
        MoneyRefresh::UserAndWallet();
        double credited = 0;
        if (answer->data) {
            credited = answer->data->amount;
            if (answer->data->bonusDetails) credited += answer->data->bonusDetails->bonusAmount;
        }
        Alert("Payment Successful.\n<b>₹ " + MoneyText::Shortest(MoneyText::RoundToPaisa(credited)) +
                  "</b> added to your account.",
              "OK")
            ->OnPrimaryAction([this] { CloseSheet(); });
    } else if (answer->success) {
        Alert("Payment Failed.\nPlease Try again!", "OK");
    } else {
        MoneyRefresh::UserAndWallet();
        Alert("Transaction Pending.\nPlease Check back Later.", "OK")->OnPrimaryAction([this] { CloseSheet(); });
    }
    Loader::Instance().Hide();
}

void DepositCalcPopover::OnCancelButtonPressed() {
    if (OrderOutstanding()) return;
    Alert("Are You sure ?\nDo You want to cancel the transaction?", "Cancel Transaction", "Deposit Money")
        ->OnPrimaryAction([this] { CloseSheet(); });
}

void DepositCalcPopover::CloseSheet() {
    if (auto* popovers = PopoverViewController::Instance(); popovers && node()->ActiveSelf()) popovers->GoBack(false);
}

void DepositCalcPopover::Hide() {
    if (OrderOutstanding()) {
        // The back key cannot leave a payment half-way: the sheet goes back on top of the stack.
        DeviceHooks::ShowToast("Please wait: your payment is in progress");
        if (auto* popovers = PopoverViewController::Instance()) popovers->Show(this);
        return;
    }
    SlideOut();
}

void DepositCalcPopover::OnDestroy() {
    // The gateway may still answer for this sheet's order: that answer no longer reaches the sheet.
    if (OrderOutstanding() && PhonePeHelper::instance) PhonePeHelper::instance->dataReceivedCallback = LateAnswer;
}

}  // namespace zt
