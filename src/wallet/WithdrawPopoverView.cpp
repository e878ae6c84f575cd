/*
 * Runs the withdrawal page from the account list to the confirmation sheet. Show connects the
 * wallet labels once, then slides in and starts UpdateView, which fetches the accounts and
 * rebuilds the cells and add entries. A tap on a cell reaches onBankAccountSelected, which sets
 * selectedCell. The withdraw button gathers that choice, the amount and the user and wallet
 * contexts into a form, and the verdict of CheckWithdrawal leads to an alert, a field error or
 * withdrawCalc. Cells last until the next rebuild or Hide, and ClearCells drops their connections,
 * nodes and selection together.
 */
#include "wallet/WithdrawPopoverView.h"

#include <string>

#include "core/APIEndpoints.h"
#include "core/APIServices.h"
#include "core/Constants.h"
#include "core/DataContexts.h"
#include "core/MoneyFormat.h"
#include "core/SceneComponents.h"
#include "core/models/PaymentAccounts.h"
#include "platform/art/Theme.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "screens/FormAlerts.h"
#include "screens/MoneyRefresh.h"
#include "screens/MoneyRules.h"
#include "ui/AlertSlider.h"
#include "ui/Loader.h"
#include "ui/PopoverFrame.h"
#include "ui/Widgets.h"
#include "ui/nav/PopoverViewController.h"
#include "ui/nav/PrimaryButton.h"
#include "wallet/MoneyMath.h"
#include "wallet/PaymentAccountCell.h"
#include "wallet/WithdrawCalcPopover.h"

namespace zt {

namespace {

using C = Theme::Colors;
constexpr float kCellHeight = 150, kCellGap = 20;
constexpr float kW = ui::kContentWidth;

Node* MakeAddEntry(Node* parent, const std::string& name, const std::string& caption, Icon icon, Vec2 position) {
    Image* entry = ui::MakePanel(parent, name, C::Surface, position, {kW / 2 - 12, 130}, Theme::Radius::Medium);
    ui::MakeTappable(entry->node());
    ui::MakeIcon(entry->node(), "Icon", icon, {-kW / 4 + 70, 0}, 60, C::Primary);
    ui::MakeLabel(entry->node(), "Caption", caption, Theme::Fonts::Caption, C::Primary, {40, 0}, {kW / 2 - 150, 60},
                  {.weight = ui::Weight::Bold, .align = TextAlign::Left, .shrinkToFit = true});
    return entry->node();
}

}  // namespace

WithdrawPopoverView* WithdrawPopoverView::Create(Node* canvas) {
    ui::PopoverFrame frame = ui::MakePageFrame(canvas, "WithdrawPopoverView", "Withdraw");
    auto* view = frame.root->AddComponent<WithdrawPopoverView>();
    ui::Present(view, frame, view->wiring_);
    Node* content = frame.body;
    float top = frame.height / 2;

    Image* card =
        ui::MakePanel(content, "WinningsCard", C::BackgroundTop, {0, top - 190}, {kW, 300}, Theme::Radius::Large);
    ui::MakeLabel(card->node(), "Caption", "Withdrawable winnings", Theme::Fonts::Caption, C::TextMutedOnDark, {0, 90},
                  {kW - 80, 50}, {.align = TextAlign::Left});
    Node* amountRow = ui::MakeNode(card->node(), "WinningsRow", {0, 0}, {kW - 80, 110});
    ui::MakeLabel(amountRow, "Rupee", "₹", Theme::Fonts::Display, C::Accent, {-(kW - 80) / 2 + 30, 0}, {60, 110},
                  {.weight = ui::Weight::Bold});
    view->winningsLabel =
        ui::MakeLabel(amountRow, "WinningsLabel", "...", Theme::Fonts::Display, C::TextOnDark, {40, 0}, {kW - 160, 110},
                      {.weight = ui::Weight::Bold, .align = TextAlign::Left});
    view->minWithdrawLabel = ui::MakeLabel(card->node(), "MinWithdrawLabel", "", Theme::Fonts::Caption,
                                           C::TextMutedOnDark, {0, -95}, {kW - 80, 50}, {.align = TextAlign::Left});

    ui::MakeLabel(content, "AccountsTitle", "Withdraw to", Theme::Fonts::Body, C::TextPrimary, {0, top - 400}, {kW, 60},
                  {.weight = ui::Weight::Bold, .align = TextAlign::Left});
    // The box has room for two cells: it is 2 * 150 + 20 = 320 high and centred 600 below the top,
    // so its upper edge is at top - 440.
    view->selectBankAccountParent =
        ui::MakeNode(content, "Accounts", {0, top - 450 - kCellHeight}, {kW, 2 * kCellHeight + kCellGap});
    view->addAccountParent =
        ui::MakeNode(content, "AddAccounts", {0, top - 450 - 2 * kCellHeight - kCellGap - 90}, {kW, 130});
    // The two entries share a row: each is kW / 2 - 12 wide and centred kW / 4 + 6 from the
    // middle, so they reach the content edges and leave a gap of 24 between them.
    view->addBankAccount =
        MakeAddEntry(view->addAccountParent, "AddBankAccount", "Add bank account", Icon::Bank, {-kW / 4 - 6, 0});
    view->addUPIAccount =
        MakeAddEntry(view->addAccountParent, "AddUPIAccount", "Add UPI ID", Icon::Upi, {kW / 4 + 6, 0});
    // The target is read at the tap, not captured here, because the scene wiring can only set it
    // after Create has made the view.
    view->wiring_ +=
        view->addBankAccount->GetComponent<Button>()->onClick.Connect([view] { view->Open(view->addBankAccPopover); });
    view->wiring_ +=
        view->addUPIAccount->GetComponent<Button>()->onClick.Connect([view] { view->Open(view->addUPIAccPopover); });

    float fieldY = top - 1060;
    ui::MakeLabel(content, "AmountTitle", "Amount", Theme::Fonts::Body, C::TextPrimary, {0, fieldY + 110}, {kW, 60},
                  {.weight = ui::Weight::Bold, .align = TextAlign::Left});
    view->amountTextField = ui::MakeTextField(content, "WithdrawAmountField", "Amount in ₹", {0, fieldY}, {kW, 120});
    view->amountTextField->inputField->contentType = ContentType::DecimalNumber;
    view->amountTextField->inputField->keyboardType = KeyboardType::NumberPad;
    // Nine characters cap a whole amount at 999999999, which fits a 32-bit int.
    view->amountTextField->inputField->characterLimit = 9;
    screens::ClearErrorOnEdit(view->amountTextField, view->wiring_);
    view->withdrawButton = ui::MakePrimaryButton(content, "WithdrawButton", "Withdraw", {0, -top + 140}, {kW, 140});
    view->wiring_ += view->withdrawButton->OnButtonPressed.Connect([view] { view->onWithdrawButtonPressed(); });
    view->wiring_ += view->amountTextField->inputField->onSubmit.Connect(
        [view](const std::string&) { screens::PressFromKeyboard(view->withdrawButton); });
    view->PrepareForScene();
    return view;
}

void WithdrawPopoverView::Open(PopoverView* view) {
    if (auto* popovers = PopoverViewController::Instance(); popovers && view) popovers->Show(view);
}

void WithdrawPopoverView::Show() {
    if (!isLoaded) {
        isLoaded = true;
        winningsLabel->text = "...";
        auto& wallet = WalletDataContext::Instance();
        walletChanged_ = wallet.WalletDataChanged.Connect([this](const WalletData& data) { UpdateLabels(data); });
        if (wallet.WalletData) UpdateLabels(*wallet.WalletData);
        selectBankAccountParent->SetActive(false);
    }
    MoneyRefresh::UserAndWallet();
    SlideIn();
    // The page is passed as a parameter, not captured: a coroutine copies its parameters into its
    // own frame, while captures live in the lambda, a temporary that is gone when this statement
    // ends.
    node()->StartRoutine([](WithdrawPopoverView* self) -> Task<void> {
        co_await self->Slide();  // the accounts come in once the page is in place
        co_await self->UpdateView();
    }(this));
}

void WithdrawPopoverView::UpdateLabels(const WalletData& data) {
    winningsLabel->text = FormatRupees(data.winningBalance);
    minWithdrawLabel->text = "Minimum Withdrawal " + FormatRupees(data.minimumWithdraw);
}

void WithdrawPopoverView::ClearCells() {
    // The connections go first so that no handler outlives its cell, and selectedCell is reset
    // because it would otherwise point at a destroyed cell.
    cellSelections_.clear();
    for (PaymentAccountCell* cell : paymentAccounts) cell->node()->Destroy();
    paymentAccounts.clear();
    selectedCell = nullptr;
}

Task<std::vector<PaymentAccount>> WithdrawPopoverView::GetBankAccounts() {
    auto answer =
        co_await APIServices::Instance().GetAsync<PaymentAccounts>(APIEndpoints::getFunAccounts, std::nullopt, true);
    // Any failure gives an empty list, which UpdateView treats like having no accounts. This test
    // also guards the dereference of data below.
    if (!Succeeded(answer)) co_return std::vector<PaymentAccount>{};
    co_return *answer->data;
}

Task<void> WithdrawPopoverView::UpdateView() {
    // The flag is raised before the old cells go and lowered after the new layout is set, so
    // Rebuilding() covers the whole wait for the server.
    rebuilding_ = true;
    Loader::Instance().Show("");
    ClearCells();
    amountTextField->SetText("");
    amountTextField->HideError();
    std::vector<PaymentAccount> accounts = co_await GetBankAccounts();
    if (accounts.empty()) {
        selectBankAccountParent->SetActive(false);
        addBankAccount->SetActive(true);
        addUPIAccount->SetActive(true);
        addAccountParent->SetActive(true);
    } else {
        bool hasUpi = false, hasBank = false;
        for (const PaymentAccount& account : accounts) {
            // An inactive account gets no cell and leaves hasUpi and hasBank untouched.
            if (!account.active) continue;
            auto* cell = PaymentAccountCell::Create(selectBankAccountParent, static_cast<int>(paymentAccounts.size()));
            cell->UpdateData(account);
            cell->Deselect();
            cellSelections_.push_back(
                cell->onSelected.Connect([this](PaymentAccountCell* chosen) { onBankAccountSelected(chosen); }));
            // The size before push_back is the new cell's index. Index 0 gives (150 + 20) / 2 = 85
            // and index 1 gives 85 - 170 = -85, so two cells fill the 320 high box with a gap of
            // 20.
            float y =
                (kCellHeight + kCellGap) / 2 - static_cast<float>(paymentAccounts.size()) * (kCellHeight + kCellGap);
            cell->node()->anchoredPosition = {0, y};
            paymentAccounts.push_back(cell);
            hasUpi = hasUpi || account.accountType == "vpa";
            hasBank = hasBank || account.accountType == "bank_account";
        }
        if (paymentAccounts.empty()) {
            selectBankAccountParent->SetActive(false);
        } else {
            selectBankAccountParent->SetActive(true);
            // Each add entry shows only while its kind is missing: a single vpa account hides the
            // UPI entry and keeps the bank entry, and with both kinds present the whole row goes.
            addUPIAccount->SetActive(!hasUpi);
            addBankAccount->SetActive(!hasBank);
            addAccountParent->SetActive(!hasUpi || !hasBank);
        }
    }
    // The add entries sit right under the last account.
    float listTop = selectBankAccountParent->anchoredPosition.y + selectBankAccountParent->sizeDelta.y / 2;
    // A cell with its gap takes 170, and 65 is half the row's height of 130. With one account the
    // centre is at listTop - 170 - 65 = listTop - 235, which puts the row's upper edge 170 below
    // listTop.
    addAccountParent->anchoredPosition.y =
        listTop - static_cast<float>(paymentAccounts.size()) * (kCellHeight + kCellGap) - 65;
    Loader::Instance().Hide();
    rebuilding_ = false;
}

void WithdrawPopoverView::onBankAccountSelected(PaymentAccountCell* cell) {
    selectedCell = cell;
    // Clearing every cell before marking the chosen one keeps a single cell marked, also when the
    // same one is tapped twice.
    for (PaymentAccountCell* each : paymentAccounts) each->Deselect();
    cell->Select();
    withdrawButton->SetInteractable(true);
}

void WithdrawPopoverView::onWithdrawButtonPressed() {
    if (withdrawButton->Busy()) return;
    // While the confirmation sheet is open this page is below it; a tap that still reaches it does nothing.
    if (withdrawCalc && withdrawCalc->node()->ActiveSelf()) return;
    screens::WithdrawalForm form;
    // Missing data is no error here: without a user kycState keeps its default, and without a
    // wallet a default WalletData is judged. CheckWithdrawal decides what that means.
    if (const auto& user = UserDataContext::Instance().UserData) form.kycState = user->kycVerified.value_or("");
    form.accounts = paymentAccounts.size();
    form.accountChosen = selectedCell != nullptr;
    form.amountText = amountTextField->text();
    form.wallet = WalletDataContext::Instance().WalletData.value_or(WalletData{});
    const screens::WithdrawVerdict verdict = screens::CheckWithdrawal(form);
    using Kind = screens::WithdrawVerdict::Kind;
    switch (verdict.kind) {
        case Kind::KycPending:
            AlertSlider::Instance()->Show(verdict.message, "Ok", "");
            return;
        case Kind::KycMissing:
            AlertSlider::Instance()->Show(verdict.message, "Verify KYC", "Cancel")->OnPrimaryAction([this] {
                auto* popovers = PopoverViewController::Instance();
                if (!popovers) return;
                // This page is left first, so verification opens in its place rather than on top
                // of it.
                popovers->GoBack(false);
                if (completeKYCPopover) popovers->Show(completeKYCPopover);
            });
            return;
        default:
            break;
    }
    if (verdict.shown == screens::Shown::Alert) {
        AlertSlider::Instance()->Show(verdict.message, "OK", "");
        return;
    }
    if (verdict.shown == screens::Shown::Field) return amountTextField->ShowError(verdict.message);
    amountTextField->HideError();
    // selectedCell is dereferenced without a test: accountChosen told CheckWithdrawal whether it
    // is set, so a verdict that gets this far has to imply a choice.
    if (auto* popovers = PopoverViewController::Instance(); popovers && withdrawCalc)
        popovers->Show(withdrawCalc, ArgumentList{{Constants::KWithdrawAmount, verdict.amount},
                                                  {Constants::KPaymentAccount, selectedCell->paymentAccount}});
}

void WithdrawPopoverView::OnFocus(bool dataUpdated) {
    // The page is already in place, so there is no slide to wait for. The rebuild also clears the
    // typed amount and the selection.
    if (dataUpdated) node()->StartRoutine(UpdateView());
}

void WithdrawPopoverView::Hide() {
    // The cells go in SlideOut's callback instead of at once, so the list is not torn down ahead
    // of the animation. The next Show builds a new one.
    SlideOut([this] { ClearCells(); });
}

}  // namespace zt
