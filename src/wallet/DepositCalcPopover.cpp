/*
 * Shows how a deposit breaks down into tax and bonuses, then takes the player through paying it.
 * Deposit asks the server for an order and hands its payload to PhonePeHelper; a wait panel
 * replaces the buttons until the gateway calls back or the player cancels. Both ways lead to
 * CheckStatus, which asks the server for the outcome. pendingTransactionId_ holds the order's id
 * from its acceptance until that check has ended, and while an order is outstanding a second
 * deposit, a new Show and hiding are refused. The tax percentages arrive separately, and Deposit
 * stays disabled until they are there.
 */
#include "wallet/DepositCalcPopover.h"

#include "core/APIEndpoints.h"
#include "core/APIServices.h"
#include "core/Constants.h"
#include "core/DataContexts.h"
#include "core/Debug.h"
#include "core/DeviceHooks.h"
#include "core/MoneyFormat.h"
#include "core/Preferences.h"
#include "core/models/PayPage2.h"
#include "platform/art/Theme.h"
#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/EventSystem.h"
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
    // The status goes only to the log, and the toast claims neither success nor failure, because
    // no check of the order follows here.
    Debug::Log("Payment answer after its sheet closed: " + status);
    MoneyRefresh::UserAndWallet();
    DeviceHooks::ShowToast("Your payment is being confirmed; your wallet will show it.");
}

}  // namespace

DepositCalcPopover* DepositCalcPopover::Create(Node* canvas) {
    ui::PopoverFrame frame = ui::MakeSheetFrame(canvas, "DepositCalcPopover", "Add Cash", kSheetHeight);
    auto* view = frame.root->AddComponent<DepositCalcPopover>();
    // Passes the Cancel button's own handler, so this way out also asks first, or ends a running
    // wait.
    ui::Present(view, frame, view->wiring_, [view] { view->OnCancelButtonPressed(); });
    Node* card = frame.panel;
    float y = kSheetHeight / 2 - 210;
    using MoneySheet::Emphasis;
    // Holds y by reference: each call places a row and moves y down, by 100 after a Strong row and
    // 80 after a Plain one, so the order of the calls is the order on screen. The first row sits
    // at 665 - 210 = 455, which leaves y at 355 and the rule at 390.
    auto row = [&](const char* name, const char* caption, Label** caption_out, Label** value,
                   Emphasis emphasis = Emphasis::Plain) {
        auto made = MoneySheet::MakeValueRow(card, name, caption, y, emphasis);
        // Only the GST captions are kept, because ComputeLabels writes the percentages into them.
        if (caption_out) *caption_out = made.caption;
        *value = made.value;
        y -= emphasis == Emphasis::Strong ? 100 : 80;
        return made;
    };
    row("CashToAdd", "Cash to add", nullptr, &view->cashToAddValLabel, Emphasis::Strong);
    ui::MakeDivider(card, "Rule1", {0, y + 35}, ui::kContentWidth);
    y -= 20;
    row("ExclTax", "Value excluding tax", nullptr, &view->exlTaxValLabel);
    row("Sgst", "SGST #", &view->sgstLabel, &view->sgstValLabel);
    row("Cgst", "CGST #", &view->cgstLabel, &view->cgstValLabel);
    row("TotalGst", "Total GST #", &view->totalGstLabel, &view->totalGstValLabel);
    row("DiscountBonus", "Discount bonus (GST back)", nullptr, &view->discountBonusValLabel);
    auto bonus = row("AdditionalBonus", "Additional bonus", nullptr, &view->AdditionalBonusValLabel);
    // The row is reached as the parent of its caption, so that ComputeLabels can hide caption and
    // value together when there is no additional bonus.
    view->AdditionalBonusGO = bonus.caption->node()->Parent();
    ui::MakeDivider(card, "Rule2", {0, y + 35}, ui::kContentWidth);
    y -= 20;
    row("AddCash", "Amount credited", nullptr, &view->AddCashValLabel, Emphasis::Strong);
    view->AddCashValLabel->color = C::Success;

    auto buttons = ui::MakeSheetButtons(
        frame, "DepositButton", "Deposit", "CancelButton", [view] { view->OnDepositButtonPressed(); },
        [view] { view->OnCancelButtonPressed(); }, view->wiring_);
    view->DepositButton = buttons.action;
    view->CancelButton = buttons.cancel;

    // The wait for a payment made outside the client, in the buttons' place.
    float bottom = -kSheetHeight / 2;
    view->waitPanel = ui::MakeNode(card, "PaymentWait", {0, bottom + 230}, {ui::kContentWidth, 400});
    view->waitText =
        ui::MakeLabel(view->waitPanel, "WaitText", kFinishInBrowser, Theme::Fonts::Body, C::TextPrimary, {0, 145},
                      {ui::kContentWidth, 90}, {.weight = ui::Weight::Bold, .shrinkToFit = true});
    constexpr float kCopyWidth = 200;
    // The address takes the content width less 220 and the button 200, which leaves a gap of 20.
    // Moving the label's centre 110 to the left keeps its left edge on the margin.
    view->waitAddress = ui::MakeLabel(view->waitPanel, "CheckoutAddress", "", Theme::Fonts::Small, C::TextSecondary,
                                      {-kCopyWidth / 2 - 10, 55}, {ui::kContentWidth - kCopyWidth - 20, 70},
                                      {.align = TextAlign::Left, .shrinkToFit = true});
    view->copyAddressButton =
        ui::MakeButton(view->waitPanel, "CopyAddressButton", "Copy", {ui::kContentWidth / 2 - kCopyWidth / 2, 55},
                       {kCopyWidth, 70}, ui::ButtonKind::Secondary);
    // Each button is half the width less 10 and begins 10 from the middle, so the gap is 20 and
    // the outer edges meet the margins.
    float half = ui::kContentWidth / 2 - 10;
    view->openAgainButton = ui::MakeButton(view->waitPanel, "OpenAgainButton", "Open again", {-half / 2 - 10, -55},
                                           {half, 100}, ui::ButtonKind::Secondary);
    view->checkPaymentButton =
        ui::MakeButton(view->waitPanel, "CheckPaymentButton", "Check payment", {half / 2 + 10, -55}, {half, 100});
    view->cancelWaitButton = ui::MakeButton(view->waitPanel, "CancelPaymentButton", "Cancel", {0, -160},
                                            {ui::kContentWidth, 80}, ui::ButtonKind::Secondary);
    view->wiring_ += view->openAgainButton->onClick.Connect([view] { view->OnOpenAgainPressed(); });
    view->wiring_ += view->checkPaymentButton->onClick.Connect([view] { view->OnCheckPaymentPressed(); });
    view->wiring_ += view->cancelWaitButton->onClick.Connect([view] { view->OnCancelWaitPressed(); });
    view->wiring_ += view->copyAddressButton->onClick.Connect([view] { view->OnCopyAddressPressed(); });
    // Hidden until RequestOrder has an order to wait for.
    view->waitPanel->SetActive(false);
    view->PrepareForScene();
    return view;
}

void DepositCalcPopover::Show(const ArgumentList& args) {
    // The settings watch is started on the first Show only and serves the later ones too. It may
    // call back while the sheet is open, so it recomputes the labels itself.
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
    // Read anew on each Show, since one sheet serves different amounts; without the argument the
    // amount is 0.
    amountToDeposit = Extentions::GetValueByKey<int>(args, Constants::KDepositAmount).value_or(0);
    SlideIn();
    ComputeLabels();
    // Percentages not known yet: asked again; the watch fills the sheet when they come.
    settings_.RefreshIfMissing();
}

// Keeps copies from which ComputeLabels works. The total is the plain sum: 14 and 14 give 28.
void DepositCalcPopover::TakeSettings(const PaymentSettingsData& settings) {
    sgstPerc = settings.sgst;
    cgstPerc = settings.cgst;
    totalGstPerc = sgstPerc + cgstPerc;
    bonusPerc = settings.bonus;
}

// Runs on Show and again when settings come, so it copes with either being first: without
// percentages the amounts read "..." and only Cancel can be used.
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
    // Compute gets the same copies that the captions were written from, so the percentages and the
    // amounts shown belong together.
    PaymentSettingsData settings;
    settings.sgst = sgstPerc;
    settings.cgst = cgstPerc;
    settings.bonus = bonusPerc;
    DepositBreakdown d = DepositBreakdown::Compute(amountToDeposit, settings);
    cashToAddValLabel->text = FormatRupees(d.amount);
    exlTaxValLabel->text = FormatRupees(d.exclTax);
    sgstValLabel->text = "-" + FormatRupees(d.sgst);
    cgstValLabel->text = "-" + FormatRupees(d.cgst);
    totalGstValLabel->text = "-" + FormatRupees(d.totalGst);
    // A breakdown that does not add up is still shown; the mismatch is only logged, with both
    // figures.
    if (!d.consistent)
        Debug::LogError("Amount Mismatch : " + MoneyText::Shortest(d.exclTax + d.sgst + d.cgst) + " " +
                        std::to_string(amountToDeposit));
    discountBonusValLabel->text = "+" + FormatRupees(d.discountBonus);
    AdditionalBonusValLabel->text = "+" + FormatRupees(d.additionalBonus);
    AddCashValLabel->text = FormatRupees(d.credited);
    if (bonusPerc <= 0) AdditionalBonusGO->SetActive(false);
    // Settings can arrive in the middle of a payment, and the buttons must then stay as they are.
    if (!OrderOutstanding()) SetButtons(true);
}

void DepositCalcPopover::SetButtons(bool interactable) {
    // Deposit also needs the percentages: SetButtons(true) without them frees Cancel alone.
    DepositButton->SetInteractable(interactable && settings_.Have());
    if (interactable && !settings_.Have()) ui::ShowDisabled(DepositButton);
    CancelButton->SetInteractable(interactable);
}

AlertSlider* DepositCalcPopover::Alert(const std::string& message, const std::string& primary,
                                       const std::string& secondary) {
    // The slider is returned so that a caller can attach what its primary button does.
    return AlertSlider::Instance()->Show(message, primary, secondary);
}

void DepositCalcPopover::OnDepositButtonPressed() {
    // Busy covers the time between the press and the server's answer, when no order id exists yet
    // and a second press would request a second order.
    if (OrderOutstanding() || DepositButton->Busy() || !settings_.Have()) return;
    SetButtons(false);
    node()->StartRoutine(RequestOrder());
}

Task<void> DepositCalcPopover::RequestOrder() {
    std::string body = JsonObjectWriter().Add("amount", amountToDeposit).Str();
    auto answer = co_await APIServices::Instance().PostAsync<PayPage2>(APIEndpoints::requestDeposit, body, true);
    // Points into answer, a local of this coroutine, so it stays valid while the payload and
    // checksum are read below.
    const PayPageData2* order = Succeeded(answer) ? &*answer->data : nullptr;
    // The id, payload and checksum must all be there before anything is stored; otherwise the
    // buttons come back and the sheet is as it was before the press.
    if (!order || !order->transactionId || order->transactionId->empty() || !order->base64Payload || !order->checksum) {
        SetButtons(true);
        // A refusal says why (a limit, an inactive account); only a missing answer is "try again later".
        std::string message = answer && !Accepted(answer) && answer->message && !answer->message->empty()
                                  ? *answer->message
                                  : kOrderRefused;
        Alert(message, "OK");
        co_return;
    }
    std::string id = *order->transactionId;
    // Stored before the gateway starts, so that ProcessCallBack has an id to fall back on.
    Preferences::Encrypted().SetString(Constants::KLastTID, id);
    pendingTransactionId_ = id;
    // Left set from an earlier order, this would make the wait's Cancel do nothing and report a
    // failed payment as cancelled.
    cancelled_ = false;
    waitText->text = kWaiting;
    waitAddress->text = "";
    // There is nothing to open or copy until TakeHandOff brings the address.
    openAgainButton->node()->SetActive(false);
    copyAddressButton->node()->SetActive(false);
    ShowWait(true);
    // Connected before the transaction starts, so a hand-off signalled during that call is not
    // missed.
    handOff_ = PhonePeHelper::Instance().onHandOff.Connect([this](const HandOff& handOff) { TakeHandOff(handOff); });
    // The gateway may answer after the node is gone. The callback looks at this token before it
    // touches the sheet, and turns to LateAnswer if it has expired.
    auto life = node()->LifeToken();
    PhonePeHelper::Instance().StartTransaction(*order->base64Payload, *order->checksum,
                                               [this, life](const std::string& status) {
                                                   if (life.expired()) return LateAnswer(status);
                                                   ProcessCallBack(status);
                                               });
}

// Swaps the wait panel and the two buttons, so that one or the other is on screen. Ending the wait
// also lets go of the hand-off signal and empties the address, which OnCopyAddressPressed takes as
// nothing to copy.
void DepositCalcPopover::ShowWait(bool waiting) {
    waitPanel->SetActive(waiting);
    DepositButton->node()->SetActive(!waiting);
    CancelButton->node()->SetActive(!waiting);
    if (waiting) return;
    handOff_ = {};
    waitAddress->text = "";
}

// Address and buttons appear whatever became of the browser, so the player can still reach the
// checkout when none opened; only the text differs.
void DepositCalcPopover::TakeHandOff(const HandOff& handOff) {
    if (!OrderOutstanding()) return;
    waitText->text = WaitText(handOff.browser);
    waitAddress->text = handOff.checkoutUrl;
    openAgainButton->node()->SetActive(true);
    copyAddressButton->node()->SetActive(true);
}

const char* DepositCalcPopover::WaitText(HandOff::Browser browser) {
    switch (browser) {
        case HandOff::Browser::Failed:
            return kNoBrowser;
        case HandOff::Browser::NotSeen:
            return kBrowserNotSeen;
        // These two share the common text after the switch. Without a default label the compiler
        // can warn when a new state is not handled.
        case HandOff::Browser::Starting:
        case HandOff::Browser::Left:
            break;
    }
    return kFinishInBrowser;
}

void DepositCalcPopover::OnCopyAddressPressed() {
    if (!OrderOutstanding() || waitAddress->text.empty()) return;
    if (App* app = App::Current()) app->Events().CopyToClipboard(waitAddress->text);
    DeviceHooks::ShowToast("Address copied");
}

// The helper is shared, so a press counts only while this sheet has an order outstanding.
void DepositCalcPopover::OnOpenAgainPressed() {
    if (OrderOutstanding()) PhonePeHelper::Instance().OpenCheckoutAgain();
}

void DepositCalcPopover::OnCheckPaymentPressed() {
    if (OrderOutstanding()) PhonePeHelper::Instance().CheckPaymentNow();
}

void DepositCalcPopover::OnCancelWaitPressed() {
    // The order id is cleared only once the check has its answer, so cancelled_ is what stops a
    // second press from starting a second check.
    if (!OrderOutstanding() || cancelled_) return;
    // The wait ends here; the server is asked once, so a payment made meanwhile still counts.
    cancelled_ = true;
    PhonePeHelper::Instance().CancelTransaction();
    // The word is only shown in the loader; it is cancelled_ that steers the outcome.
    node()->StartRoutine(CheckStatus("CANCELLED", pendingTransactionId_));
}

void DepositCalcPopover::ProcessCallBack(const std::string& status) {
    // Checked against this sheet's own order; the stored last id is only the fallback the app keeps.
    std::string id = pendingTransactionId_;
    if (id.empty()) id = Preferences::Encrypted().GetString(Constants::KLastTID, "");
    node()->StartRoutine(CheckStatus(status, id));
}

// Both strings are taken by value: the routine goes on after its caller has returned, and a
// reference to the caller's local id would dangle.
Task<void> DepositCalcPopover::CheckStatus(std::string status, std::string id) {
    ShowWait(false);
    SetButtons(true);
    DepositButton->SetInteractable(false);  // until the outcome is known
    CancelButton->SetInteractable(false);
    Loader::Instance().Show("Payment Status : " + status);
    // Without an id there is nothing to ask the server about, so the sheet reports the refusal and
    // closes.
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
    // Cleared before any outcome is handled, because Hide refuses to close the sheet while an
    // order is outstanding.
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
    // Success needs both an accepted answer and the message "Success" in any case. Otherwise a
    // cancelled wait reads as cancelled, an accepted answer as failed, and one not accepted as
    // pending.
    if (Accepted(answer) && json::EqualsIgnoringCase(answer->message.value_or(""), "Success")) {
        MoneyRefresh::UserAndWallet();
        // An amount of 100 with a bonus of 28 is reported as 128; without data the figure stays 0.
        double credited = 0;
        if (answer->data) {
            credited = answer->data->amount;
            if (answer->data->bonusDetails) credited += answer->data->bonusDetails->bonusAmount;
        }
        Alert("Payment Successful.\n<b>₹ " + MoneyText::Shortest(MoneyText::RoundToPaisa(credited)) +
                  "</b> added to your account.",
              "OK")
            ->OnPrimaryAction([this] { CloseSheet(); });
    } else if (cancelled_) {
        // The player stopped waiting and the money has not come: the sheet is ready for another try.
        Alert(kCancelled, "OK");
    } else if (Accepted(answer)) {
        // The sheet stays open with its buttons already freed, so the player can try again at
        // once.
        Alert("Payment Failed.\nPlease Try again!", "OK");
    } else {
        MoneyRefresh::UserAndWallet();
        Alert("Transaction Pending.\nPlease Check back Later.", "OK")->OnPrimaryAction([this] { CloseSheet(); });
    }
    // The two early exits above hide the loader themselves.
    Loader::Instance().Hide();
}

// During a wait the press ends the wait without a question. Otherwise the alert's primary button
// is the one that cancels, and nothing is attached here to "Deposit Money", so that choice does
// not close the sheet.
void DepositCalcPopover::OnCancelButtonPressed() {
    if (OrderOutstanding()) return OnCancelWaitPressed();
    Alert("Are You sure ?\nDo You want to cancel the transaction?", "Cancel Transaction", "Deposit Money")
        ->OnPrimaryAction([this] { CloseSheet(); });
}

void DepositCalcPopover::CloseSheet() {
    // Alerts call this when the player answers, by which time the sheet may be closed already;
    // GoBack would then act on another popover, hence the test that this one is still active.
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

// Replaces the callback that holds this sheet with LateAnswer, which uses nothing of it. The
// instance pointer is tested first, so nothing is done when there is no helper.
void DepositCalcPopover::OnDestroy() {
    // The gateway may still answer for this sheet's order: that answer no longer reaches the sheet.
    if (OrderOutstanding() && PhonePeHelper::instance) PhonePeHelper::instance->dataReceivedCallback = LateAnswer;
}

}  // namespace zt
