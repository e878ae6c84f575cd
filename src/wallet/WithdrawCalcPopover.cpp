/*
 * Builds the withdrawal confirmation sheet and carries one withdrawal from figures to outcome.
 * Show takes the amount and account from its arguments, and ComputeLabels turns the amount and the
 * payment settings into the rows. A tap on Withdraw raises an alert whose primary action starts
 * Request, which posts the withdrawal and shows the result in a second alert. The flag requesting_
 * spans this path: it is set on the tap, holds off a second tap and Cancel, and is cleared on
 * cancelling, on closing the outcome or by the next Show.
 */
#include "wallet/WithdrawCalcPopover.h"

#include "core/APIEndpoints.h"
#include "core/APIServices.h"
#include "core/Constants.h"
#include "core/DataContexts.h"
#include "core/Debug.h"
#include "core/MoneyFormat.h"
#include "core/models/SimpleBaseModel.h"
#include "platform/art/Theme.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/json/JsonObjectWriter.h"
#include "screens/MoneyRefresh.h"
#include "ui/AlertSlider.h"
#include "ui/PopoverFrame.h"
#include "ui/Widgets.h"
#include "ui/nav/PopoverViewController.h"
#include "ui/nav/PrimaryButton.h"
#include "wallet/MoneyMath.h"
#include "wallet/MoneySheet.h"

namespace zt {

namespace {

using C = Theme::Colors;
constexpr float kSheetHeight = 1000;

}  // namespace

WithdrawCalcPopover* WithdrawCalcPopover::Create(Node* canvas) {
    ui::PopoverFrame frame = ui::MakeSheetFrame(canvas, "WithdrawCalcPopover", "Withdraw", kSheetHeight);
    auto* view = frame.root->AddComponent<WithdrawCalcPopover>();
    // This callback and the sheet's cancel button both lead to OnCancelButtonPressed, so either
    // way out asks first.
    ui::Present(view, frame, view->wiring_, [view] { view->OnCancelButtonPressed(); });
    Node* card = frame.panel;
    using MoneySheet::Emphasis;
    // Rows are placed downwards from y = 1000 / 2 - 210 = 290: the amount at 290, TDS at 180, the
    // charge at 100 and the received sum at -30. The rules sit 25 above the running y, at 235 and
    // 45.
    float y = kSheetHeight / 2 - 210;
    view->amountToWithdrawValLabel =
        MoneySheet::MakeValueRow(card, "Amount", "Amount to withdraw", y, Emphasis::Strong).value;
    y -= 80;
    ui::MakeDivider(card, "Rule1", {0, y + 25}, ui::kContentWidth);
    y -= 30;
    auto tds = MoneySheet::MakeValueRow(card, "Tds", "TDS #", y);
    view->tdsLabel = tds.caption;
    view->tdsValLabel = tds.value;
    y -= 80;
    auto charge = MoneySheet::MakeValueRow(card, "Charge", "Withdrawal charge #", y);
    view->withdrawLabel = charge.caption;
    view->withdrawalChargeValLabel = charge.value;
    y -= 80;
    ui::MakeDivider(card, "Rule2", {0, y + 25}, ui::kContentWidth);
    y -= 50;
    view->recievableValLabel = MoneySheet::MakeValueRow(card, "Receivable", "You receive", y, Emphasis::Strong).value;
    view->recievableValLabel->color = C::Success;

    auto buttons = ui::MakeSheetButtons(
        frame, "ConfirmWithdrawButton", "Withdraw", "CancelWithdrawButton", [view] { view->OnWithdrawButtonPressed(); },
        [view] { view->OnCancelButtonPressed(); }, view->wiring_);
    view->withdrawButton = buttons.action;
    view->CancelButton = buttons.cancel;
    view->PrepareForScene();
    return view;
}

void WithdrawCalcPopover::Show(const ArgumentList& args) {
    if (!isLoaded) {
        isLoaded = true;
        // Started once, since the sheet is reused. Each delivery of settings stores the
        // percentages and redraws, so figures replace the dots when settings arrive with the sheet
        // already open.
        settings_.Start([this](const PaymentSettingsData& settings) {
            TakeSettings(settings);
            ComputeLabels();
        });
    }
    // Missing arguments fall back to an amount of 0 and an empty account.
    amountToWithdraw = Extentions::GetValueByKey<int>(args, Constants::KWithdrawAmount).value_or(0);
    paymentAccount =
        Extentions::GetValueByKey<PaymentAccount>(args, Constants::KPaymentAccount).value_or(PaymentAccount{});
    requesting_ = false;
    SlideIn();
    ComputeLabels();
    settings_.RefreshIfMissing();
}

void WithdrawCalcPopover::TakeSettings(const PaymentSettingsData& settings) {
    tdsPerc = settings.tds;
    withdrawPerc = settings.withdrawCharge;
}

void WithdrawCalcPopover::ComputeLabels() {
    amountToWithdrawValLabel->text = FormatRupees(amountToWithdraw);
    // Without settings the deductions cannot be computed, so those rows show dots, and
    // SetButtons(true) then frees only Cancel.
    if (!settings_.Have()) {
        for (Label* label : {tdsValLabel, withdrawalChargeValLabel, recievableValLabel}) label->text = "...";
        SetButtons(true);
        return;
    }
    tdsLabel->text = MoneyText::WithPercent(tdsLabel->text, tdsPerc);
    withdrawLabel->text = MoneyText::WithPercent(withdrawLabel->text, withdrawPerc);
    PaymentSettingsData settings;
    settings.tds = tdsPerc;
    settings.withdrawCharge = withdrawPerc;
    WithdrawBreakdown w = WithdrawBreakdown::Compute(amountToWithdraw, settings);
    recievableValLabel->text = FormatRupees(w.receivable);
    tdsValLabel->text = "-" + FormatRupees(w.tds);
    withdrawalChargeValLabel->text = "-" + FormatRupees(w.charge);
    if (!w.consistent)
        Debug::LogError("Amount Mismatch : " + MoneyText::Shortest(w.receivable + w.tds + w.charge) + " " +
                        std::to_string(amountToWithdraw));
    // Settings may arrive during a request, and the redraw must not free the buttons then.
    if (!requesting_) SetButtons(true);
}

// Withdraw needs both the caller's permission and loaded settings, Cancel only the permission.
// With interactable true and no settings, Withdraw is shown as disabled and Cancel works; with
// false, both are blocked.
void WithdrawCalcPopover::SetButtons(bool interactable) {
    withdrawButton->SetInteractable(interactable && settings_.Have());
    if (interactable && !settings_.Have()) ui::ShowDisabled(withdrawButton);
    CancelButton->SetInteractable(interactable);
}

void WithdrawCalcPopover::OnWithdrawButtonPressed() {
    if (requesting_ || withdrawButton->Busy() || !settings_.Have()) return;
    requesting_ = true;
    SetButtons(false);
    const std::string amount = MoneyText::Shortest(amountToWithdraw);
    AlertSlider* alert = AlertSlider::Instance()->Show("Do you want to withdraw <b>₹" + amount + "</b>?",
                                                       "Withdraw <b>₹" + amount + "</b>", "Cancel");
    auto cancelled = [this] {
        requesting_ = false;
        SetButtons(true);
    };
    alert->OnPrimaryAction([this] {
        // Dropping the backdrop handler first keeps a later backdrop tap from clearing requesting_
        // while the request runs.
        confirmBackdrop_ = {};
        node()->StartRoutine(Request());
    });
    alert->OnSecondaryAction(cancelled);
    // A tap beside the alert closes it like "Cancel": the sheet is usable again, never left with dead buttons.
    confirmBackdrop_ = alert->backdropButton->onClick.Connect(cancelled);
}

Task<void> WithdrawCalcPopover::Request() {
    // Counted before the post, so a request that fails or gets no answer is included.
    ++requests_;
    std::string body = JsonObjectWriter()
                           .Add("amount", amountToWithdraw)
                           .Add("fundAccountId", paymentAccount._id.value_or(""))
                           .Add("accountType", paymentAccount.accountType.value_or(""))
                           .Str();
    auto answer =
        co_await APIServices::Instance().PostAsync<SimpleBaseModel>(APIEndpoints::requestWithdrawal, body, true);
    MoneyRefresh::UserAndWallet();
    // The buttons stay busy while the outcome shows: its "OK" leaves the withdrawal screens, and a tap that
    // reaches the sheet meanwhile must not start a second request. Closed beside it, the sheet is usable again.
    std::string text;
    bool succeeded = Accepted(answer);
    if (!answer)
        text = kNoAnswer;
    else if (succeeded)
        text = "Withdraw request submitted Successfully.\nYour Withdrawal will be processed in 48 Hours";
    else
        text = "Withdraw request Failed.\n" + answer->message.value_or("");
    AlertSlider* alert = AlertSlider::Instance()->Show(text, "OK", "");
    // OK leaves the withdrawal screens after a refusal too; succeeded only decides on the extra
    // refresh. It is captured by value because the tap can come after this coroutine has ended.
    alert->OnPrimaryAction([this, succeeded] {
        outcomeBackdrop_ = {};
        requesting_ = false;
        SetButtons(true);
        CloseWithPage(succeeded);
    });
    if (!answer) {
        alert->LockBackdrop();  // the outcome is unknown: only its button, which leaves, closes it
    } else {
        outcomeBackdrop_ = alert->backdropButton->onClick.Connect([this] {
            requesting_ = false;
            SetButtons(true);
        });
    }
}

void WithdrawCalcPopover::CloseWithPage(bool succeeded) {
    if (succeeded) MoneyRefresh::UserAndWallet();
    // Going back happens only while the sheet's node is active, so an outcome confirmed once the
    // sheet is inactive does not move the popovers.
    if (auto* popovers = PopoverViewController::Instance(); popovers && node()->ActiveSelf())
        popovers->GoBackTo(2, false);
}

void WithdrawCalcPopover::OnCancelButtonPressed() {
    // Leaving is refused while a request is pending. Otherwise the primary action leaves, and the
    // secondary one gets no handler here, so the sheet stays as it was.
    if (requesting_) return;
    AlertSlider::Instance()
        ->Show("Are You sure ?\nDo You want to cancel the transaction?", "Cancel Transaction", "Withdraw Money")
        ->OnPrimaryAction([this] {
            if (auto* popovers = PopoverViewController::Instance()) popovers->GoBackTo(2, false);
        });
}

void WithdrawCalcPopover::Hide() {
    SlideOut();
}

}  // namespace zt
