/*
 * Runs the money steps around a game by tapping the screens, and judges several of them by the
 * text of the alert that follows. BeforeGame goes through KYC, an optional deposit and a first
 * reading kept in before_; StartAfterGame launches AfterGame, which reads again, withdraws, reads
 * once more and ends the run with the combined report. A step returns false on failure and may
 * leave a precise text in failure_; its caller supplies a general one when that is empty. The
 * steps continue from the page the previous one left open, so their order matters.
 */
#include "bot/BotWallet.h"

#include <sodium.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "bot/BotMode.h"
#include "bot/BotScreen.h"
#include "core/APIEndpoints.h"
#include "core/APIServices.h"
#include "core/Constants.h"
#include "core/DataContexts.h"
#include "core/SceneComponents.h"
#include "core/models/Transactions.h"
#include "core/models/Wallet.h"
#include "kyc/AutoAADHARKYCPopoverView.h"
#include "kyc/CompleteKYCPopoverView.h"
#include "kyc/KycScreens.h"
#include "platform/device/SandboxPhonePePlatform.h"
#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"
#include "platform/json/JsonArrayWriter.h"
#include "platform/json/JsonNode.h"
#include "platform/json/JsonObjectWriter.h"
#include "platform/log/Log.h"
#include "ui/AlertSlider.h"
#include "ui/nav/PopoverViewController.h"
#include "ui/nav/PrimaryButton.h"
#include "ui/nav/TabButton.h"
#include "ui/nav/TabGroup.h"
#include "wallet/AddAccountPopover.h"
#include "wallet/DepositCalcPopover.h"
#include "wallet/MoneyPopovers.h"
#include "wallet/MoneyScreens.h"
#include "wallet/PaymentAccountCell.h"
#include "wallet/PhonePeHelper.h"
#include "wallet/StoreCoinCell.h"
#include "wallet/StoreController.h"
#include "wallet/TransactionCell.h"
#include "wallet/TransactionsPopoverView.h"
#include "wallet/WithdrawCalcPopover.h"
#include "wallet/WithdrawPopoverView.h"

namespace zt {

namespace {

Node* Find(const std::string& name) {
    return bot::FindInScene(name);
}

bool Visible(Node* node) {
    return node && node->ActiveInHierarchy();
}

// Types into a field the way the keyboard does: focus, then the characters.
void TypeInto(AdvancedInputField* field, const std::string& text) {
    if (!field || !field->inputField) return;
    field->inputField->ActivateInputField();
    // The old text is cleared first, so what the field held before does not mix with the new
    // characters.
    field->inputField->SetText("");
    field->inputField->InsertText(text);
    field->inputField->DeactivateInputField();
}

// Scans the children of the persistent root and lets a later match replace an earlier one, so the
// last showing alert in child order wins. Null when none shows.
AlertSlider* TopAlert() {
    AlertSlider* top = nullptr;
    for (auto& child : App::Current()->PersistentRoot().Children())
        if (auto* alert = child->GetComponent<AlertSlider>(); alert && alert->Showing()) top = alert;
    return top;
}

// Waits for an alert and answers it with its primary button; its text ("" when none came).
Task<std::string> AnswerAlert() {
    auto some = [] { return TopAlert() != nullptr; };
    if (!co_await bot::WaitFor(some)) co_return "";
    co_await WaitRealtime(0.3);
    // The alert is looked up again after the pause, because the one that ended the wait may have
    // closed or another may have come on top.
    AlertSlider* alert = TopAlert();
    if (!alert) co_return "";
    // The text is copied before the tap, since answering the alert may close it or change its
    // label.
    std::string text = alert->label->text;
    co_await bot::Tap(alert->primaryButton->node());
    co_await WaitRealtime(0.3);
    co_return text;
}

// Reaches the popovers through the main menu's canvas, so it gives null while that canvas is not
// in the loaded scene; callers must test for it.
MoneyPopovers* Money() {
    Node* canvas = Find("MainMenuCanvas");
    return canvas ? &WalletScreens::Popovers(canvas) : nullptr;
}

StoreController* StorePage() {
    Node* root = App::Current()->Scenes().Root();
    return root ? root->GetComponentInChildren<StoreController>(true) : nullptr;
}

// The tab that shows `page`, whatever the scene named it.
Node* TabOf(Node* page) {
    Node* root = App::Current()->Scenes().Root();
    auto* tabs = root ? root->GetComponentInChildren<TabGroup>(true) : nullptr;
    if (!tabs) return nullptr;
    // Pages and tabs are paired by index. The loop stops at the end of the shorter list, so a page
    // without a matching tab gives null instead of a read past the end.
    for (size_t i = 0; i < tabs->pages.size() && i < tabs->tabs.size(); ++i)
        if (tabs->pages[i].rectTransform == page) return tabs->tabs[i]->node();
    return nullptr;
}

std::string RandomAadhaar() {
    // The first digit is 2 to 9 (2 plus 0 to 7); the loop then appends digits 0 to 9 until there
    // are twelve.
    std::string number = std::to_string(2 + randombytes_uniform(8));
    while (number.size() < 12) number += std::to_string(randombytes_uniform(10));
    return number;
}

std::string LabelText(Node* node) {
    auto* label = node ? node->GetComponent<Label>() : nullptr;
    return label ? label->text : "";
}

}  // namespace

BotWallet* BotWallet::FromEnvironment(Node& root) {
    const char* setting = std::getenv(kEnvironment);
    // An unset and an empty variable both leave the wallet steps off.
    if (!setting || !*setting) return nullptr;
    std::string text = setting;
    int deposit = 0;
    // The key "deposit=" is 8 characters long, so the number is read right behind it: "deposit=50"
    // gives 50. Without the key the amount stays 0, and BeforeGame skips the deposit.
    if (auto at = text.find("deposit="); at != std::string::npos) deposit = std::atoi(text.c_str() + at + 8);
    auto* wallet = root.CreateChild("[ Bot wallet ]")->AddComponent<BotWallet>();
    wallet->depositAmount = deposit;
    // After the game the bot goes back to the lobby through the game-over screen, where the withdrawal happens.
    BotMode::returnToLobby = true;
    // The sandbox outcome is chosen here, before any step can reach the payment in Deposit.
    PhonePeHelper::Instance().UseSandbox(SandboxOutcome::Pay);
    return wallet;
}

void BotWallet::StartAfterGame(std::string gameReport) {
    // The routine takes over the string, so the caller's copy need not outlive this call. The
    // result is not returned here: AfterGame ends the run itself.
    node()->StartRoutine(AfterGame(std::move(gameReport)));
}

// An empty failure_ is the gate for each step: the first failure skips the steps behind it and
// falls through to the error report at the end.
Task<bool> BotWallet::BeforeGame() {
    if (!co_await bot::WaitFor([] { return Find("MainMenuCanvas") != nullptr; })) failure_ = "no main menu";
    co_await WaitRealtime(0.5);
    if (failure_.empty()) {
        bool verified = co_await VerifyKyc();
        // The general text is used only when VerifyKyc left no precise one, such as the alert it
        // got instead of the expected answer.
        if (!verified && failure_.empty()) failure_ = "KYC failed";
    }
    if (failure_.empty() && depositAmount > 0) {
        bool paid = co_await Deposit();
        if (!paid && failure_.empty()) failure_ = "deposit failed";
    }
    if (failure_.empty()) before_ = co_await ReadFigures();
    // Back to the home tab, where the way to the contests starts.
    if (failure_.empty()) {
        bool home = co_await bot::TapNamed("Home");
        if (!home) failure_ = "the home tab never answered";
        co_await WaitRealtime(0.6);
    }
    if (!failure_.empty()) {
        Log::Error("Bot wallet: " + failure_);
        // FromEnvironment turned this on for the way back after a game. No game is played on this
        // path, so it is turned off before Finish is called.
        BotMode::returnToLobby = false;
        BotMode::Finish(JsonObjectWriter().Add("error", "wallet: " + failure_).Str());
    }
    co_return failure_.empty();
}

// Walks from the wallet tab to the Aadhaar sheet, whose primary button serves twice: first it
// submits the number, then, after the alert for the sent OTP, the code. The two alerts decide
// whether the steps worked.
Task<bool> BotWallet::VerifyKyc() {
    if (!co_await bot::TapNamed("Wallet")) co_return false;
    co_await WaitRealtime(0.5);
    if (!co_await bot::TapNamed("VerifyEntry")) co_return false;
    co_await WaitRealtime(0.5);
    MoneyPopovers* money = Money();
    if (!money) co_return false;
    KycPopovers& kyc = KycScreens::Popovers(money->node());
    if (!co_await bot::Tap(kyc.completeKYCPopover->aadharButton->node())) co_return false;
    co_await WaitRealtime(0.5);
    auto* sheet = kyc.autoAADHARKYCPopover;
    TypeInto(sheet->aadharInputField, RandomAadhaar());
    if (!co_await bot::Tap(sheet->primaryButton->node())) co_return false;
    std::string sent = co_await AnswerAlert();
    // rfind with position 0 matches only at the start, so the alert may go on after these words.
    // The empty text that AnswerAlert gives when no alert came fails here too.
    if (sent.rfind("OTP Sent", 0) != 0) {
        failure_ = "Aadhaar OTP: " + sent;
        co_return false;
    }
    const char* otp = std::getenv("ZT_BOT_OTP");
    // getenv gives null for an unset variable, and a std::string must not be built from null, so
    // empty text stands in.
    TypeInto(sheet->otpInputField, otp ? otp : "");
    if (!co_await bot::Tap(sheet->primaryButton->node())) co_return false;
    std::string verified = co_await AnswerAlert();
    if (verified.rfind("KYC Verification Successfull", 0) != 0) {
        failure_ = "Aadhaar verification: " + verified;
        co_return false;
    }
    // Back from the KYC page to the tabs.
    auto* popovers = PopoverViewController::Instance();
    // The back button is tapped only while a view is on the stack; with none open, Tap could wait
    // out its whole limit for a button that cannot be reached.
    if (popovers && popovers->ViewStackCount() > 0) {
        bool back = co_await bot::Tap(bot::FindUnder(Find("CompleteKYCPopoverView"), "BackButton"));
        if (!back) co_return false;
    }
    co_await WaitRealtime(0.6);
    co_return true;
}

Task<bool> BotWallet::Deposit() {
    StoreController* store = StorePage();
    if (!store || !co_await bot::Tap(TabOf(store->node()))) co_return false;
    // Both conditions are needed: a store that is not fetching may still have no offers, and the
    // cells below are compared by their coin data.
    auto loaded = [store] { return !store->Fetching() && !store->coins.empty(); };
    if (!co_await bot::WaitFor(loaded)) co_return false;
    co_await WaitRealtime(0.5);
    StoreCoinCell* offer = nullptr;
    // Only active cells count. For an amount of 50, a cell whose coin is 50 is tapped; when no
    // cell has it, 50 is typed into the custom field instead. Should several match, the last one
    // is used.
    for (StoreCoinCell* cell : store->storeCoinCells)
        if (cell->node()->ActiveSelf() && cell->_coinData.coin == depositAmount) offer = cell;
    if (offer) {
        if (!co_await bot::Tap(offer->node())) co_return false;
    } else {
        TypeInto(store->customAmountField, std::to_string(depositAmount));
        if (!co_await bot::Tap(store->customButton->node())) co_return false;
    }
    co_await WaitRealtime(0.5);
    MoneyPopovers* money = Money();
    if (!money || !money->depositCalc) co_return false;
    DepositCalcPopover* sheet = money->depositCalc;
    if (!co_await bot::Tap(sheet->DepositButton->node())) co_return false;
    std::string outcome = co_await AnswerAlert();
    if (outcome.rfind("Payment Successful", 0) != 0) {
        failure_ = "deposit: " + outcome;
        co_return false;
    }
    auto& wallet = WalletDataContext::Instance();
    // The success alert does not end the step: it also waits until the shared wallet data holds a
    // positive deposit balance.
    auto credited = [&wallet] { return wallet.WalletData && wallet.WalletData->depositBalance > 0; };
    co_return co_await bot::WaitFor(credited);
}

Task<bool> BotWallet::Withdraw() {
    auto& wallet = WalletDataContext::Instance();
    // The balance is refreshed first, because the game just played may have changed the winnings.
    co_await wallet.RefreshData();
    if (!wallet.WalletData) co_return false;
    // The cast drops any fraction, so winnings of 120.75 are requested as 120 and the request does
    // not exceed the balance.
    const int winnings = static_cast<int>(wallet.WalletData->winningBalance);
    // Having too little to withdraw is not a failure: with winnings of 40 and a minimum of 50 the
    // step returns true, and AfterGame still takes its last reading. The first test also stops
    // zero winnings when the minimum is 0.
    if (winnings <= 0 || winnings < wallet.WalletData->minimumWithdraw) {
        Log::Info("Bot wallet: winnings " + std::to_string(winnings) + " below the minimum; nothing to withdraw");
        co_return true;
    }
    if (!co_await bot::TapNamed("Wallet")) co_return false;
    co_await WaitRealtime(0.5);
    if (!co_await bot::TapNamed("WithdrawEntry")) co_return false;
    MoneyPopovers* money = Money();
    if (!money || !money->withdrawPopover) co_return false;
    WithdrawPopoverView* page = money->withdrawPopover;
    auto built = [page] { return !page->Rebuilding() && page->node()->ActiveSelf(); };
    co_await WaitRealtime(0.5);
    if (!co_await bot::WaitFor(built)) co_return false;
    // An account is registered only when the list is empty; otherwise the first one listed is
    // used.
    if (page->paymentAccounts.empty()) {
        if (!co_await bot::Tap(page->addUPIAccount)) co_return false;
        co_await WaitRealtime(0.5);
        TypeInto(money->addUPIAccPopover->nameInputField, "Zentaro Bot");
        TypeInto(money->addUPIAccPopover->upiInputField, "zentaro.bot@okaxis");
        if (!co_await bot::Tap(money->addUPIAccPopover->addAccountButton->node())) co_return false;
        // The list must hold the new account before the step goes on, since front() on an empty
        // vector is undefined.
        auto listed = [page] { return !page->Rebuilding() && !page->paymentAccounts.empty(); };
        co_await WaitRealtime(0.6);
        if (!co_await bot::WaitFor(listed)) co_return false;
    }
    if (!co_await bot::Tap(page->paymentAccounts.front()->node())) co_return false;
    TypeInto(page->amountTextField, std::to_string(winnings));
    if (!co_await bot::Tap(page->withdrawButton->node())) co_return false;
    co_await WaitRealtime(0.5);
    WithdrawCalcPopover* sheet = money->withdrawCalc;
    // When the amount is not accepted, the sheet stays hidden; the error text beside the amount
    // field then goes into failure_ as the reason.
    if (!Visible(sheet->node())) {
        failure_ = "withdrawal sheet did not open: " + LabelText(page->amountTextField->errorText->node());
        co_return false;
    }
    if (!co_await bot::Tap(sheet->withdrawButton->node())) co_return false;
    // Two alerts follow each other. The second decides the outcome; the text of the first is kept
    // only for the failure message.
    std::string confirm = co_await AnswerAlert();
    std::string outcome = co_await AnswerAlert();
    if (outcome.rfind("Withdraw request submitted", 0) != 0) {
        failure_ = "withdrawal: " + confirm + " / " + outcome;
        co_return false;
    }
    co_await WaitRealtime(0.6);
    co_return true;
}

// Reads the figures twice, from the labels on screen and from fresh server requests, so that the
// report can set one beside the other. It leaves the transactions page again through its back
// button.
Task<std::string> BotWallet::ReadFigures() {
    // What a person sees: the wallet tab, then the transactions page.
    co_await bot::TapNamed("Wallet");
    auto& walletContext = WalletDataContext::Instance();
    co_await walletContext.RefreshData();
    co_await WaitRealtime(0.5);
    JsonObjectWriter page;
    for (const char* name : {"TotalBalance", "Deposits", "Winning", "Cashback", "Bonus"}) {
        Node* node = bot::FindUnder(Find("WalletPage"), name);
        // The named node may be a container instead of the label itself; the figure is then taken
        // from its "Amount" descendant. A missing node gives an empty text rather than stopping
        // the reading.
        if (node && node->GetComponent<Label>() == nullptr) node = node->FindDeep("Amount");
        page.Add(name, LabelText(node));
    }
    MoneyPopovers* money = Money();
    if (!money || !money->transactionsPopover) co_return "{}";
    TransactionsPopoverView* history = money->transactionsPopover;
    // The count is taken before the page is opened, so even a fetch that finishes quickly is
    // noticed: with 3 before the tap, the wait ends at 4.
    int fetched = history->Fetches();
    co_await bot::TapNamed("TransactionsEntry");
    // The result of the wait is not used: after the limit the rows are reported as they stand.
    co_await bot::WaitFor([history, fetched] { return history->Fetches() > fetched; });
    co_await WaitRealtime(0.5);
    JsonArrayWriter rows;
    for (TransactionCell* cell : history->cells)
        rows.AddRaw(JsonObjectWriter()
                        .Add("title", cell->title->text)
                        .Add("amount", cell->amount->text)
                        .Add("status", cell->status->text)
                        .Str());
    co_await bot::Tap(bot::FindUnder(Find("TransactionsPopoverView"), "BackButton"));
    co_await WaitRealtime(0.6);

    // What the server's records say.
    auto serverWallet =
        co_await APIServices::Instance().GetAsync<zt::Wallet>(APIEndpoints::userWallet, std::nullopt, true);
    auto serverHistory =
        co_await APIServices::Instance().GetAsync<Transactions>(APIEndpoints::getTransactions, std::nullopt, true);
    JsonObjectWriter server;
    // When the request brought no data, no server figures are added and the reading still
    // completes.
    if (serverWallet && serverWallet->data) {
        const WalletData& w = *serverWallet->data;
        server.Add("totalBalance", w.totalBalance)
            .Add("depositBalance", w.depositBalance)
            .Add("winningBalance", w.winningBalance)
            .Add("cashBonus", w.cashBonus)
            .Add("bonus", w.bonus);
    }
    JsonArrayWriter ledger;
    if (serverHistory && serverHistory->data)
        for (const TransactionData& t : *serverHistory->data)
            ledger.AddRaw(JsonObjectWriter()
                              .Add("title", t.title.value_or(""))
                              .Add("amount", t.amount)
                              .Add("status", t.status.value_or(""))
                              .Add("transactionType", t.transactionType.value_or(""))
                              .Str());
    // The parts are already JSON text, so they are nested with AddRaw rather than added as string
    // values.
    co_return JsonObjectWriter()
        .AddRaw("walletPage", page.Str())
        .AddRaw("transactionsPage", rows.Str())
        .AddRaw("serverWallet", server.Str())
        .AddRaw("serverLedger", ledger.Str())
        .Str();
}

Task<void> BotWallet::AfterGame(std::string gameReport) {
    // Back in the main menu (the game-over screen's back button brought the bot here).
    auto menu = [] { return Find("MainMenuCanvas") != nullptr && StorePage() != nullptr; };
    // (No co_await inside ?: or &&: g++ 12 mishandles the temporaries of a suspended conditional.)
    bool ok = co_await bot::WaitFor(menu);
    co_await WaitRealtime(1.0);
    // These defaults are placed raw into the report, so a skipped reading must still be a valid
    // JSON object.
    std::string afterGame = "{}", afterWithdrawal = "{}";
    if (ok) afterGame = co_await ReadFigures();
    // A failed withdrawal skips the last reading but not the report, which keeps the figures
    // gathered so far.
    if (ok) ok = co_await Withdraw();
    if (ok) afterWithdrawal = co_await ReadFigures();
    JsonObjectWriter wallet;
    wallet.AddRaw("beforeGame", before_.empty() ? "{}" : before_)
        .AddRaw("afterGame", afterGame)
        .AddRaw("afterWithdrawal", afterWithdrawal);
    if (!ok) wallet.Add("error", failure_.empty() ? std::string("wallet steps failed") : failure_);
    BotMode::WriteReportAndQuit(JsonObjectWriter().AddRaw("game", gameReport).AddRaw("wallet", wallet.Str()).Str());
}

}  // namespace zt
