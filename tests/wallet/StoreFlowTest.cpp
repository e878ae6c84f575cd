// The store and the deposit sheet against the development server: offers, the sheet's figures, a paid, a failed
// and a pending deposit through the sandbox gateway, a status check that gets no answer, one order at a time.
#include <filesystem>
#include <fstream>

#include "WalletHarness.h"
#include "core/MoneyFormat.h"
#include "platform/device/DesktopPhonePePlatform.h"
#include "wallet/DepositCalcPopover.h"
#include "wallet/MoneyMath.h"
#include "wallet/StoreCoinCell.h"
#include "wallet/StoreController.h"
#include "wallet/TransactionCell.h"
#include "wallet/TransactionsPopoverView.h"

namespace zt::test {
namespace {

// A gateway that only records, so the test decides when and what it answers.
class HeldPlatform : public IPhonePePlatform {
  public:
    void InitializePhonePe(const std::string&, const std::string&, const std::string&) override {}
    void StartTransaction(const std::string&, const std::string&) override { ++started; }
    void Answer(const std::string& r) { Deliver(r); }
    int started = 0;
};

struct StoreFlow : WalletTest {
    StoreController* Store() { return Find("ShopPage")->GetComponent<StoreController>(); }
    DepositCalcPopover* Sheet() { return Money().depositCalc; }
    void OpenStore() {
        OpenTab("Shop");
        ASSERT_TRUE(Pump([&] { return !Store()->Fetching() && !Store()->coins.empty(); }));
        Advance(0.5);
    }
    void OpenSheetFor(int coin) {
        for (StoreCoinCell* cell : Store()->storeCoinCells)
            if (cell->node()->ActiveSelf() && cell->_coinData.coin == coin) {
                ASSERT_TRUE(Tap(cell->node()));
                Advance(0.4);
                return;
            }
        FAIL() << "no cell for " << coin;
    }
    void Deposit() { ASSERT_TRUE(Tap(Sheet()->DepositButton->node())); }
};

TEST_F(StoreFlow, ActiveOffersInOrderAndTheSheetShowsThePaidDeposit) {
    OpenStore();
    std::vector<int> shown;
    for (StoreCoinCell* cell : Store()->storeCoinCells)
        if (cell->node()->ActiveSelf()) shown.push_back(cell->_coinData.coin);
    EXPECT_EQ(shown, (std::vector<int>{50, 100, 200, 500, 1000, 2000}));  // 5000 is not active
    EXPECT_EQ(Store()->storeCoinCells[1]->coinLabel->text, "<b>100</b> Coins");
    EXPECT_EQ(Store()->storeCoinCells[1]->priceLabel->text, "₹100");
    Shot("01-store");
    EXPECT_EQ(Popovers().depositCalc(), Sheet()) << "the scene's controller knows the money popovers by name";
    EXPECT_EQ(Popovers().completeKYCPopover(), Kyc().completeKYCPopover);

    OpenSheetFor(100);
    EXPECT_EQ(Sheet()->exlTaxValLabel->text, "₹84.75");
    EXPECT_EQ(Sheet()->sgstValLabel->text, "-₹7.63");
    EXPECT_EQ(Sheet()->cgstValLabel->text, "-₹7.62") << "SGST and CGST add up to the total GST";
    EXPECT_EQ(Sheet()->totalGstValLabel->text, "-₹15.25");
    EXPECT_EQ(Sheet()->discountBonusValLabel->text, "+₹15.25");
    EXPECT_EQ(Sheet()->AddCashValLabel->text, "₹100.00");
    EXPECT_EQ(Sheet()->sgstLabel->text, "SGST (9 %)");
    EXPECT_EQ(Sheet()->totalGstLabel->text, "Total GST (18 %)");
    EXPECT_FALSE(Sheet()->AdditionalBonusGO->ActiveSelf()) << "no bonus percentage: the row is hidden";
    Shot("02-deposit-sheet");

    double before = ServerWallet().depositBalance;
    Deposit();
    EXPECT_TRUE(Sheet()->DepositButton->Busy());
    EXPECT_EQ(WaitAlert(), "Payment Successful.\n<b>₹ 100</b> added to your account.");
    EXPECT_EQ(ServerWallet().depositBalance, before + 100);
    EXPECT_EQ(Preferences::Encrypted().GetString(Constants::KLastTID, "").substr(0, 2), "ZT");
    TapAlertPrimary();
    EXPECT_EQ(Popovers().ViewStackCount(), 0);
    ASSERT_TRUE(Pump([&] { return WalletDataContext::Instance().WalletData->depositBalance == before + 100; }));

    // The wallet tab and the transactions page show the same money as the server.
    OpenTab("Wallet");
    ASSERT_TRUE(Pump([&] { return TextOf("TotalBalance") == FormatRupees(before + 100); }));
    Node* box = Find("BalanceBox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->FindDeep("Amount")->GetComponent<Label>()->text, FormatRupees(before + 100));
    Shot("03-wallet");
    ASSERT_TRUE(Tap("AddCashButton"));
    Advance(0.5);
    EXPECT_TRUE(Find("ShopPage")->ActiveInHierarchy()) << "Add Cash leads to the store tab";
    OpenTab("Wallet");
    ASSERT_TRUE(Tap("TransactionsEntry"));
    auto* history = Money().transactionsPopover;
    ASSERT_TRUE(Pump([&] { return history->Fetches() >= 1; }));
    Advance(0.5);
    ASSERT_GE(history->cells.size(), 2u);
    EXPECT_EQ(history->cells[0]->title->text, "Deposit");
    EXPECT_EQ(history->cells[0]->amount->text, "+ 100.00");
    EXPECT_EQ(history->cells[0]->status->text, "Success");
    EXPECT_EQ(history->cells[0]->shownType, TransactionCell::TransactionType::Deposit);
    EXPECT_FALSE(history->nothingtoShow->node()->ActiveSelf());
    Shot("04-transactions");
}

TEST_F(StoreFlow, TheCustomAmountFromTheKeyboard) {
    OpenStore();
    // The point is kept, and Enter says why such an amount cannot be deposited.
    TypeAt("CustomAmountField", "250.5");
    Press(Key::Enter);
    EXPECT_EQ(Find("CustomAmountField")->GetComponent<AdvancedInputField>()->text(), "250.5");
    EXPECT_EQ(ErrorOf("CustomAmountField"), "Enter Valid Amount: deposits are in whole rupees");
    EXPECT_EQ(Popovers().ViewStackCount(), 0);
    // Select-all and a whole amount replace it; Enter opens the sheet for exactly that amount.
    ASSERT_TRUE(Tap("CustomAmountField"));
    Press(Key::SelectAll);
    Shot("01b-store-amount-selected");
    app.Events().TextInput("250");
    Press(Key::Enter);
    Advance(0.4);
    EXPECT_EQ(ErrorOf("CustomAmountField"), "");
    ASSERT_EQ(Popovers().ViewStackCount(), 1);
    EXPECT_EQ(Sheet()->cashToAddValLabel->text, "₹250.00");
}

TEST_F(StoreFlow, AFailedPaymentKeepsTheSheetAndAPendingOneClosesIt) {
    OpenStore();
    PhonePeHelper::Instance().UseSandbox(SandboxOutcome::Fail);
    OpenSheetFor(50);
    Deposit();
    EXPECT_EQ(WaitAlert(), "Payment Failed.\nPlease Try again!");
    TapAlertPrimary();
    EXPECT_EQ(Popovers().ViewStackCount(), 1);
    EXPECT_TRUE(Sheet()->DepositButton->button->Interactable());
    EXPECT_TRUE(Sheet()->CancelButton->button->Interactable());

    PhonePeHelper::Instance().UseSandbox(SandboxOutcome::LeavePending);
    Deposit();
    EXPECT_EQ(WaitAlert(), "Transaction Pending.\nPlease Check back Later.");
    TapAlertPrimary();
    EXPECT_EQ(Popovers().ViewStackCount(), 0);
}

TEST_F(StoreFlow, OneOrderAtATimeAndAStatusCheckWithoutAnswerIsNeverAFailure) {
    OpenStore();
    auto held = std::make_unique<HeldPlatform>();
    HeldPlatform* gateway = held.get();
    PhonePeHelper::Instance().UsePlatform(std::move(held));
    OpenSheetFor(200);
    Deposit();
    ASSERT_TRUE(Pump([&] { return gateway->started == 1; }));
    EXPECT_TRUE(Sheet()->OrderOutstanding());
    // Neither the back key nor a second tap makes a second order; the sheet stays on top.
    Popovers().GoBack(false);
    Advance(0.6);
    EXPECT_EQ(Popovers().ViewStackCount(), 1);
    EXPECT_TRUE(Visible("DepositCalcPopover"));
    Sheet()->OnDepositButtonPressed();
    Advance(0.5);
    EXPECT_EQ(gateway->started, 1);

    // The status check then reaches no server.
    APIServices::Instance().Initialize("http://127.0.0.1:9/", token, url);
    gateway->Answer("PAYMENT_SUCCESS");
    EXPECT_EQ(WaitAlert(), DepositCalcPopover::kNotConfirmed);
    EXPECT_FALSE(Sheet()->OrderOutstanding());
    APIServices::Instance().Initialize(url, token, url);
    TapAlertPrimary();
    EXPECT_EQ(Popovers().ViewStackCount(), 0);
}

TEST_F(StoreFlow, WithoutPaymentSettingsTheSheetShowsNoFiguresUntilTheyCome) {
    OpenStore();
    auto& settings = SettingsDataContext::Instance();
    PaymentSettingsData known = *settings.PaymentSettings;
    settings.PaymentSettings.reset();
    // The refresh the sheet asks for goes nowhere at first.
    APIServices::Instance().Initialize("http://127.0.0.1:9/", token, url);
    OpenSheetFor(500);
    Advance(0.5);
    EXPECT_EQ(Sheet()->exlTaxValLabel->text, "...");
    EXPECT_EQ(Sheet()->AddCashValLabel->text, "...");
    EXPECT_FALSE(Sheet()->DepositButton->button->Interactable());
    EXPECT_TRUE(Sheet()->DepositButton->text->node()->ActiveSelf()) << "disabled, not busy: the caption shows";
    EXPECT_FALSE(Sheet()->DepositButton->spinner->node()->ActiveSelf());
    Deposit();
    Advance(0.3);
    EXPECT_FALSE(Sheet()->OrderOutstanding());
    // When the settings come, the sheet fills in and can deposit.
    APIServices::Instance().Initialize(url, token, url);
    known.bonus = 10;
    settings.PaymentSettings = known;
    settings.PaymentSettingsDataChanged.Emit(known);
    EXPECT_EQ(Sheet()->AdditionalBonusValLabel->text, "+₹50.00");
    EXPECT_EQ(Sheet()->AddCashValLabel->text, "₹550.00");
    EXPECT_TRUE(Sheet()->DepositButton->button->Interactable());
}

TEST_F(StoreFlow, ALateAnswerAfterTheSheetWentOnlyRefreshesTheWallet) {
    OpenStore();
    auto held = std::make_unique<HeldPlatform>();
    HeldPlatform* gateway = held.get();
    PhonePeHelper::Instance().UsePlatform(std::move(held));
    OpenSheetFor(100);
    Deposit();
    ASSERT_TRUE(Pump([&] { return gateway->started == 1; }));
    // The scene goes (the player logs out, say) with the order outstanding; the gateway answers afterwards.
    ASSERT_TRUE(app.Scenes().LoadSceneImmediately(static_cast<int>(Scenes::Login)));
    Advance(0.2);
    size_t toasts = DeviceHooks::recentToasts.size();
    gateway->Answer("PAYMENT_SUCCESS");
    Advance(0.2);
    ASSERT_GT(DeviceHooks::recentToasts.size(), toasts);
    EXPECT_EQ(DeviceHooks::recentToasts.back(), "Your payment is being confirmed; your wallet will show it.");
    EXPECT_EQ(TopAlert(), nullptr);
    EXPECT_FALSE(PhonePeHelper::Instance().HasCallback());
}

TEST_F(StoreFlow, ACustomAmountBeforeTheOffersArriveWaitsForTheirMinimum) {
    OpenStore();
    StoreController* store = Store();
    store->coins.clear();  // as if the offer list had not arrived yet: the press fetches it and waits
    Type("CustomAmountField", "40");
    store->onCustomDepositPressed();
    EXPECT_FALSE(store->customButton->button->Interactable()) << "busy until the offers come";
    ASSERT_TRUE(Pump([&] { return store->customButton->button->Interactable(); }));
    EXPECT_EQ(ErrorOf("CustomAmountField"), "Minimum Deposit ₹50");
    EXPECT_EQ(Popovers().ViewStackCount(), 0);
}

TEST_F(StoreFlow, CustomAmountsAndRefusedOrders) {
    OpenStore();
    // Words and amounts below the smallest offer are refused under the field (a decimal amount: the keyboard test).
    const std::pair<const char*, const char*> cases[] = {{"abc", "Enter Valid Amount"}, {"20", "Minimum Deposit ₹50"}};
    for (auto [text, error] : cases) {
        Type("CustomAmountField", text);
        ASSERT_TRUE(Tap(Store()->customButton->node()));
        EXPECT_EQ(ErrorOf("CustomAmountField"), error) << text;
        EXPECT_EQ(Popovers().ViewStackCount(), 0);
    }
    Type("CustomAmountField", "  250 ");
    ASSERT_TRUE(Tap(Store()->customButton->node()));
    Advance(0.4);
    EXPECT_EQ(Sheet()->amountToDeposit, 250);
    Popovers().GoBack(false);
    Advance(0.6);

    // The server's refusal says why.
    Type("CustomAmountField", "200000");
    ASSERT_TRUE(Tap(Store()->customButton->node()));
    Advance(0.4);
    Deposit();
    EXPECT_EQ(WaitAlert(), "The maximum deposit is ₹100000");
    TapAlertPrimary();
    EXPECT_TRUE(Sheet()->DepositButton->button->Interactable());
}

// The desktop hand-off: the order's checkout page goes to the link opener; the answer comes when the page has been
// used (here the test pays it as the browser would) or when the player comes back to the window first.
TEST_F(StoreFlow, TheDesktopCheckoutAnswersWhenThePageIsPaidOrThePlayerComesBack) {
    OpenStore();
    std::vector<std::string> opened;
    auto desktop = std::make_unique<DesktopPhonePePlatform>(
        APIServices::Instance().Http(), [this] { return url; },
        [&](const std::string& page, LinkOpener::ExitWatch) {
            opened.push_back(page);
            return true;
        });
    DesktopPhonePePlatform* platform = desktop.get();
    PhonePeHelper::Instance().UsePlatform(std::move(desktop));
    OpenSheetFor(100);
    Deposit();
    ASSERT_TRUE(Pump([&] { return opened.size() == 1; }));
    EXPECT_EQ(opened[0].rfind(url + "sandbox/checkout/ZT", 0), 0u) << opened[0];
    // The wait says what to do and where the page is.
    EXPECT_EQ(Sheet()->waitText->text, DepositCalcPopover::kFinishInBrowser);
    EXPECT_EQ(Sheet()->waitAddress->text, opened[0]);
    EXPECT_TRUE(Sheet()->checkPaymentButton->node()->ActiveInHierarchy());
    EXPECT_TRUE(Sheet()->cancelWaitButton->node()->ActiveInHierarchy());
    Shot("02a-deposit-wait");
    EXPECT_TRUE(platform->Watching());
    // The page is paid in the browser.
    HttpRequest pay;
    pay.method = HttpMethod::Post;
    pay.url = opened[0] + "/pay";
    auto transfer = APIServices::Instance().Http().Send(std::move(pay));
    ASSERT_TRUE(Pump([&] { return transfer->IsDone(); }));
    EXPECT_EQ(WaitAlert(), "Payment Successful.\n<b>₹ 100</b> added to your account.");
    TapAlertPrimary();

    // Leaving for the browser and coming back before paying: pending, and the server says so.
    OpenSheetFor(50);
    Deposit();
    ASSERT_TRUE(Pump([&] { return opened.size() == 2; }));
    app.onPause.Emit(true);
    app.onPause.Emit(false);
    EXPECT_EQ(WaitAlert(), "Transaction Pending.\nPlease Check back Later.");
    TapAlertPrimary();
    EXPECT_FALSE(platform->Watching());
}

// A stand-in for the desktop's opener on PATH: it notes every address it is given and exits with `status`.
struct FakeOpener {
    std::filesystem::path bin;
    std::filesystem::path program;
    std::string savedPath;

    FakeOpener(const std::filesystem::path& dir, const std::string& name, int status) : bin(dir) {
        std::filesystem::create_directories(bin);
        program = bin / name;
        std::ofstream script(program);
        script << "#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/opened\"\nexit " << status << "\n";
        script.close();
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);
    }
    ~FakeOpener() { setenv("PATH", savedPath.c_str(), 1); }
    int Opened() const {
        std::ifstream in(bin / "opened");
        int lines = 0;
        for (std::string line; std::getline(in, line);) ++lines;
        return lines;
    }
};

// The wait for a browser that could not be started: xdg-open starts, but ends with a failure (no browser came up).
// The sheet says what to do, shows the address, and can open it again, check the payment or stop waiting.
TEST_F(StoreFlow, TheDepositWaitWithABrowserThatFailsToStart) {
    FakeOpener opener(dataDir / "fake-bin", "xdg-open", 3);
    OpenStore();
    PhonePeHelper::Instance().UseDesktop();
    OpenSheetFor(50);
    Deposit();
    ASSERT_TRUE(Pump([&] { return Sheet()->waitPanel->ActiveInHierarchy() && !Sheet()->waitAddress->text.empty(); }));
    const std::string address = Sheet()->waitAddress->text;
    EXPECT_EQ(address.rfind(url + "sandbox/checkout/ZT", 0), 0u) << address;
    EXPECT_FALSE(Sheet()->DepositButton->node()->ActiveSelf()) << "the wait takes the buttons' place";
    // The opener ends with a failure: the sheet says so and keeps the address.
    ASSERT_TRUE(Pump([&] { return Sheet()->waitText->text == DepositCalcPopover::kNoBrowser; }));
    EXPECT_EQ(Sheet()->waitAddress->text, address);
    EXPECT_EQ(opener.Opened(), 1);
    Shot("02b-deposit-no-browser");
    ASSERT_TRUE(Tap(Sheet()->copyAddressButton->node()));
    EXPECT_EQ(app.Events().ClipboardText(), address);
    ASSERT_TRUE(Tap(Sheet()->openAgainButton->node()));
    ASSERT_TRUE(
        Pump([&] { return opener.Opened() == 2 && Sheet()->waitText->text == DepositCalcPopover::kNoBrowser; }));

    // The player takes the address to a browser by hand and comes back before paying: the wait goes on.
    app.onPause.Emit(true);
    app.onPause.Emit(false);
    Advance(1.5);
    EXPECT_EQ(TopAlert(), nullptr) << TopAlert()->label->text;
    EXPECT_TRUE(Sheet()->OrderOutstanding());

    // "Check payment" asks where the order stands: not paid, so pending, and the sheet closes with its alert.
    ASSERT_TRUE(Tap(Sheet()->checkPaymentButton->node()));
    EXPECT_EQ(WaitAlert(), "Transaction Pending.\nPlease Check back Later.");
    TapAlertPrimary();
    EXPECT_EQ(Popovers().ViewStackCount(), 0);

    // "Cancel" stops waiting at once; the server is asked, and the sheet is ready for another try.
    OpenSheetFor(50);
    Deposit();
    ASSERT_TRUE(Pump([&] { return Sheet()->waitPanel->ActiveInHierarchy(); }));
    ASSERT_TRUE(Tap(Sheet()->cancelWaitButton->node()));
    EXPECT_EQ(WaitAlert(), DepositCalcPopover::kCancelled);
    TapAlertPrimary();
    EXPECT_EQ(Popovers().ViewStackCount(), 1);
    EXPECT_FALSE(Sheet()->OrderOutstanding());
    EXPECT_TRUE(Sheet()->DepositButton->button->Interactable());

    // Paid in the browser after all, then cancelled here: the money that came is what the sheet reports.
    Deposit();
    ASSERT_TRUE(Pump([&] { return !Sheet()->waitAddress->text.empty(); }));
    HttpRequest pay;
    pay.method = HttpMethod::Post;
    pay.url = Sheet()->waitAddress->text + "/pay";
    pay.headers = {{"Accept", "application/json"}};
    auto transfer = APIServices::Instance().Http().Send(std::move(pay));
    ASSERT_TRUE(Pump([&] { return transfer->IsDone(); }));
    ASSERT_TRUE(Tap(Sheet()->cancelWaitButton->node()));
    EXPECT_EQ(WaitAlert(), "Payment Successful.\n<b>₹ 50</b> added to your account.");
    TapAlertPrimary();
}

// What the wait says for each way a browser can fail to come up, and that the window losing the focus (the browser
// came up after all) puts the plain instruction back.
TEST_F(StoreFlow, TheDepositWaitNoticesEachWayTheBrowserFails) {
    struct Case {
        const char* what;
        const char* program;  // the opener the platform runs (a name on PATH or a missing one)
        int status;           // how the fake opener exits
        const char* said;     // what the wait says once the failure is noticed
    };
    const Case cases[] = {
        {"the opener cannot start", "no-such-opener", 0, DepositCalcPopover::kNoBrowser},
        {"the opener finds no browser", "fake-open", 4, DepositCalcPopover::kNoBrowser},
        {"the opener exits 0 and the window keeps the focus", "fake-open", 0, DepositCalcPopover::kBrowserNotSeen},
    };
    OpenStore();
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeOpener opener(dataDir / ("bin" + std::to_string(round++)), "fake-open", c.status);
        PhonePeHelper::Instance().UsePlatform(std::make_unique<DesktopPhonePePlatform>(
            APIServices::Instance().Http(), [this] { return url; }, nullptr, c.program, 0.5));
        OpenSheetFor(50);
        Deposit();
        ASSERT_TRUE(Pump([&] { return !Sheet()->waitAddress->text.empty(); }));
        ASSERT_TRUE(Pump([&] { return Sheet()->waitText->text == c.said; })) << Sheet()->waitText->text;
        EXPECT_FALSE(Sheet()->waitAddress->text.empty());
        if (std::string(c.said) == DepositCalcPopover::kBrowserNotSeen) {
            Shot("02c-deposit-browser-not-seen");
            app.onPause.Emit(true);
            EXPECT_EQ(Sheet()->waitText->text, DepositCalcPopover::kFinishInBrowser);
        }
        ASSERT_TRUE(Tap(Sheet()->cancelWaitButton->node()));
        EXPECT_EQ(WaitAlert(), DepositCalcPopover::kCancelled);
        TapAlertPrimary();
        Popovers().GoBack(false);
        Advance(0.6);
    }
}

}  // namespace
}  // namespace zt::test
