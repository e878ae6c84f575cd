// Withdrawal against the development server: the verification gate, adding accounts, the amount checks in their
// order, the confirmation sheet's figures, twelve rapid taps making one request, a refusal, a request without an
// answer, and a confirmation alert closed by its backdrop.
#include <algorithm>

#include "WalletHarness.h"
#include "kyc/CompleteKYCPopoverView.h"
#include "wallet/AddAccountPopover.h"
#include "wallet/PaymentAccountCell.h"
#include "wallet/WithdrawCalcPopover.h"
#include "wallet/WithdrawPopoverView.h"

namespace zt::test {
namespace {

struct WithdrawFlow : WalletTest {
    WithdrawPopoverView* Page() { return Money().withdrawPopover; }
    WithdrawCalcPopover* Sheet() { return Money().withdrawCalc; }
    void OpenPage() {
        OpenTab("Wallet");
        ASSERT_TRUE(Tap("WithdrawEntry"));
        Advance(0.5);
        ASSERT_TRUE(Pump([&] { return !Page()->Rebuilding(); }));
        Advance(0.3);
    }
    // Pretends the wallet holds winnings: the client's checks pass, the server still has the last word.
    void ClientWinnings(double winnings) {
        auto& wallet = WalletDataContext::Instance();
        WalletData data = wallet.WalletData.value_or(WalletData{});
        data.winningBalance = winnings;
        wallet.WalletData = data;
        wallet.WalletDataChanged.Emit(data);
    }
    void AddUpi(const std::string& address) {
        ASSERT_TRUE(Tap("AddUPIAccount"));
        Advance(0.4);
        Type("UpiNameField", "Asha Rao");
        Type("UpiField", address);
        ASSERT_TRUE(Tap(Money().addUPIAccPopover->addAccountButton->node()));
    }
    void TapWithdraw() {
        ASSERT_TRUE(Tap(Page()->withdrawButton->node()));
        Advance(0.1);
    }
};

TEST_F(WithdrawFlow, AnAccountAddedFromTheKeyboard) {
    OpenPage();
    ASSERT_TRUE(Tap("AddUPIAccount"));
    Advance(0.4);
    // Tab goes from the name to the address and nowhere on the page under the sheet; the "@" stays.
    TypeAt("UpiNameField", "Asha Rao");
    Press(Key::Tab);
    EXPECT_EQ(FocusedField(), "Sheet/UpiField") << "from the name, Tab goes to the UPI address";
    app.Events().TextInput("asha.rao@okaxis");
    Press(Key::Tab);
    EXPECT_EQ(FocusedField(), "Sheet/UpiNameField") << "and back round to the name, never to the page below";
    Press(Key::Tab, {.shift = true});
    EXPECT_EQ(FocusedField(), "Sheet/UpiField");
    EXPECT_EQ(Money().addUPIAccPopover->upiInputField->text(), "asha.rao@okaxis");
    EXPECT_EQ(Money().addUPIAccPopover->nameInputField->text(), "Asha Rao");
    // Enter presses "Add Account": the sheet closes and the page lists the address.
    Press(Key::Enter);
    ASSERT_TRUE(Pump([&] { return Popovers().ViewStackCount() == 1 && !Page()->Rebuilding(); }));
    Advance(0.6);
    ASSERT_EQ(Page()->paymentAccounts.size(), 1u);
    EXPECT_EQ(Page()->paymentAccounts[0]->paymentAccount.vpa->address.value_or(""), "asha.rao@okaxis");
}

TEST_F(WithdrawFlow, TheVerificationGateLeadsToTheKycPage) {
    OpenPage();
    TapWithdraw();
    EXPECT_EQ(WaitAlert(), "Please Verify KYC First");
    TapAlertPrimary();
    EXPECT_EQ(Popovers().ViewStackCount(), 1);
    EXPECT_EQ(Popovers().Stack().back(), Kyc().completeKYCPopover);
    Shot("09-verification-page");
    Popovers().GoBack(false);
    Advance(0.6);

    OpenPage();
    UserDataContext::Instance().UserData->kycVerified = "PENDING";
    TapWithdraw();
    EXPECT_EQ(WaitAlert(), "Your KYC is not Verified yet.\nPlease wait for sometime.");
    TapAlertPrimary();
    EXPECT_TRUE(Page()->withdrawButton->button->Interactable());
}

TEST_F(WithdrawFlow, AccountsAmountChecksTheSheetAndOneRequestForTwelveTaps) {
    ApproveKyc();
    OpenPage();
    EXPECT_TRUE(Visible("AddBankAccount"));
    EXPECT_TRUE(Visible("AddUPIAccount"));
    TapWithdraw();
    EXPECT_EQ(WaitAlert(), "Please Add Withdrawal Account.");
    TapAlertPrimary();

    // A bank account left empty, then typed wrong, shows every field's error and sends nothing (two empty
    // numbers agree: only the first says what is missing).
    ASSERT_TRUE(Tap("AddBankAccount"));
    Advance(0.4);
    ASSERT_TRUE(Tap(Money().addBankAccPopover->addAccountButton->node()));
    EXPECT_EQ(ErrorOf("BankNameField"), "Enter your Name");
    EXPECT_EQ(ErrorOf("BankAccountField"), "Enter Bank Account Number");
    EXPECT_EQ(ErrorOf("ConfirmBankAccountField"), "");
    EXPECT_EQ(ErrorOf("IfscField"), "Enter IFSC Code");
    Type("BankAccountField", "12345678");
    Type("ConfirmBankAccountField", "12345679");
    Type("IfscField", "ABCD1123456");
    Shot("07-add-bank-account");
    ASSERT_TRUE(Tap(Money().addBankAccPopover->addAccountButton->node()));
    EXPECT_EQ(ErrorOf("BankNameField"), "Enter your Name");
    EXPECT_EQ(ErrorOf("BankAccountField"), "Enter A Valid Bank Account Number");
    EXPECT_EQ(ErrorOf("ConfirmBankAccountField"), "Account numbers do not match");
    EXPECT_EQ(ErrorOf("IfscField"), "Enter Valid IFSC Code");
    Shot("07b-add-bank-account-errors");
    Popovers().GoBack(false);
    Advance(0.6);

    AddUpi("");
    EXPECT_EQ(ErrorOf("UpiField"), "Enter UPI Id");
    EXPECT_EQ(ErrorOf("UpiNameField"), "");
    Popovers().GoBack(false);
    Advance(0.6);
    AddUpi("a@upi");
    EXPECT_EQ(ErrorOf("UpiField"), "Enter A UPI Id");
    Type("UpiField", "rahul.k@okaxis");
    ASSERT_TRUE(Tap(Money().addUPIAccPopover->addAccountButton->node()));
    ASSERT_TRUE(Pump([&] {
        return Popovers().ViewStackCount() == 1 && !Page()->Rebuilding() && Page()->paymentAccounts.size() == 1;
    })) << Popovers().ViewStackCount()
        << " " << Page()->paymentAccounts.size() << " "
        << (DeviceHooks::recentToasts.empty() ? "" : DeviceHooks::recentToasts.back()) << " " << ErrorOf("UpiField");
    Advance(0.6);
    EXPECT_EQ(DeviceHooks::recentToasts.back(), "UPI ID Added Successfully.");
    EXPECT_EQ(Page()->paymentAccounts[0]->accountLabel->text, "XaXuX.X@okaxis");
    EXPECT_FALSE(Visible("AddUPIAccount")) << "one UPI address: only a bank account is offered";
    EXPECT_TRUE(Visible("AddBankAccount"));

    TapWithdraw();
    EXPECT_EQ(WaitAlert(), "Please Select Withdrawal Account");
    TapAlertPrimary();
    ASSERT_TRUE(Tap(Page()->paymentAccounts[0]->node()));
    EXPECT_TRUE(Page()->paymentAccounts[0]->tickMark->ActiveSelf());
    TapWithdraw();
    EXPECT_EQ(ErrorOf("WithdrawAmountField"), "Please Enter Amount to withdraw");
    ClientWinnings(500);
    const std::pair<const char*, const char*> amounts[] = {{"600", "You do not have enough withdrawable balance."},
                                                           {"20", "You can not withdraw less than 50"}};
    for (auto [amount, error] : amounts) {
        Type("WithdrawAmountField", amount);
        TapWithdraw();
        EXPECT_EQ(ErrorOf("WithdrawAmountField"), error) << amount;
        EXPECT_TRUE(Page()->withdrawButton->button->Interactable());
    }
    Type("WithdrawAmountField", "1000");
    ClientWinnings(2000);
    Shot("05-withdraw-page");
    TapWithdraw();
    Advance(0.4);
    ASSERT_EQ(Popovers().ViewStackCount(), 2);
    EXPECT_EQ(Sheet()->amountToWithdrawValLabel->text, "₹1000.00");
    EXPECT_EQ(Sheet()->recievableValLabel->text, "₹757.58");
    EXPECT_EQ(Sheet()->tdsValLabel->text, "-₹227.27");
    EXPECT_EQ(Sheet()->withdrawalChargeValLabel->text, "-₹15.15");
    EXPECT_EQ(Sheet()->tdsLabel->text, "TDS (30 %)");
    Shot("06-withdraw-sheet");

    // A confirmation closed beside it leaves the sheet usable.
    ASSERT_TRUE(Tap(Sheet()->withdrawButton->node()));
    EXPECT_EQ(WaitAlert(), "Do you want to withdraw <b>₹1000</b>?");
    TapAlertBackdrop();
    EXPECT_TRUE(Sheet()->withdrawButton->button->Interactable());
    EXPECT_TRUE(Sheet()->CancelButton->button->Interactable());

    // Twelve rapid taps on the sheet's button and twelve on the confirmation's "Withdraw" make one request,
    // however fast the server answers. Taps after the first land where a finger would: on whatever alert covers
    // the button (the confirmation, or the outcome once it is there). The server refuses (no real winnings).
    std::vector<std::string> seen;
    auto step = [&] {
        app.Step(0.01);
        if (AlertSlider* alert = TopAlert(); alert && (seen.empty() || seen.back() != alert->label->text))
            seen.push_back(alert->label->text);
    };
    for (int i = 0; i < 12; ++i) {
        Tap(Sheet()->withdrawButton->node());
        step();
    }
    // Taps on a rising confirmation's backdrop close it again; once things settle, if nothing was confirmed, the
    // button opens the confirmation and twelve taps go to its "Withdraw".
    for (int i = 0; i < 60; ++i) step();
    EXPECT_LE(Sheet()->Requests(), 1);
    if (Sheet()->Requests() == 0 && !TopAlert()) {
        Tap(Sheet()->withdrawButton->node());
        for (int i = 0; i < 40; ++i) step();
    }
    if (AlertSlider* confirm = TopAlert(); confirm && Sheet()->Requests() == 0) {
        Node* confirmButton = confirm->primaryButton->node();
        auto confirmLife = confirm->node()->LifeToken();
        for (int i = 0; i < 12 && !confirmLife.expired(); ++i) {
            Tap(confirmButton);
            Tap(Sheet()->withdrawButton->node());
            step();
        }
    }
    const std::string refused = "Withdraw request Failed.\nYou do not have enough withdrawable balance.";
    ASSERT_TRUE(Pump([&] {
        step();
        return std::find(seen.begin(), seen.end(), refused) != seen.end();
    })) << ::testing::PrintToString(seen)
        << " requests " << Sheet()->Requests();
    EXPECT_EQ(seen.front(), "Do you want to withdraw <b>₹1000</b>?");
    if (TopAlert()) {
        EXPECT_FALSE(Sheet()->withdrawButton->button->Interactable()) << "busy while the outcome shows";
        Advance(0.3);
        TapAlertPrimary();
        EXPECT_EQ(Popovers().ViewStackCount(), 0) << "its OK leaves the withdrawal screens";
    } else {
        // A late tap closed the outcome beside it: the sheet is usable again, never left busy.
        Advance(0.6);
        EXPECT_TRUE(Sheet()->withdrawButton->button->Interactable());
    }
    EXPECT_EQ(Sheet()->Requests(), 1);
}

TEST_F(WithdrawFlow, ARequestWithoutAnswerIsNotCalledAFailure) {
    ApproveKyc();
    ASSERT_TRUE(Post(APIEndpoints::addBankAccount, R"({"vpa":"ab@upi","accountType":"vpa","fullname":"A"})")->success);
    OpenPage();
    ASSERT_EQ(Page()->paymentAccounts.size(), 1u);
    ASSERT_TRUE(Tap(Page()->paymentAccounts[0]->node()));
    ClientWinnings(300);
    Type("WithdrawAmountField", "200");
    TapWithdraw();
    Advance(0.4);
    ASSERT_TRUE(Tap(Sheet()->withdrawButton->node()));
    WaitAlert();
    APIServices::Instance().Initialize("http://127.0.0.1:9/", token, url);
    TapAlertPrimary();
    EXPECT_EQ(WaitAlert(), WithdrawCalcPopover::kNoAnswer);
    APIServices::Instance().Initialize(url, token, url);
    TapAlertBackdrop();
    EXPECT_NE(TopAlert(), nullptr) << "the outcome is unknown: only its button closes it";
    TapAlertPrimary();
    EXPECT_EQ(Popovers().ViewStackCount(), 0);
}

}  // namespace
}  // namespace zt::test
