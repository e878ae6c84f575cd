// The money decisions of the screens as tables of what a player types and holds, and what they are told.
#include <gtest/gtest.h>

#include "screens/MoneyRules.h"

namespace zt::screens {
namespace {

// Spaces around the number and one leading sign are accepted; everything else must be digits.
// 2147483647 is the largest int32_t, and one more must give no value instead of wrapping round to
// a negative amount.
TEST(ParseWholeRupees, ReadsWholeNumbersOnly) {
    struct Case {
        const char* text;
        // Refused text gives nullopt, not 0, so a failed read cannot be mistaken for an amount.
        std::optional<int32_t> value;
    };
    const Case cases[] = {
        {" 250 ", 250},
        {"+7", 7},
        {"-5", -5},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"250.5", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"1 000", std::nullopt},
        {"+", std::nullopt},
        {"0x10", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    // The quotes make empty and blank inputs visible in a failure message.
    for (const Case& c : cases) EXPECT_EQ(ParseWholeRupees(c.text), c.value) << '"' << c.text << '"';
}

// The rows also fix the order of the checks: 0.5 is below the minimum but is reported as not
// whole, while -100 reads as a whole number and so fails on the minimum. A number too large to
// hold is reported like text that is no number.
TEST(CheckDepositAmount, WholeRupeesAboveTheSmallestOffer) {
    using K = DepositVerdict::Kind;
    struct Case {
        const char* text;
        K kind;
        // Stays 0 for each refused text, so no part of a bad entry is carried on as an amount.
        int amount;
        const char* message;
    };
    const Case cases[] = {
        {" 250 ", K::Allowed, 250, ""},
        {"50", K::Allowed, 50, ""},
        {"250.00", K::Allowed, 250, ""},  // a point with no paise is the same whole amount
        {"250.5", K::NotWhole, 0, "Enter Valid Amount: deposits are in whole rupees"},  // never 2505, never 250
        {"0.5", K::NotWhole, 0, "Enter Valid Amount: deposits are in whole rupees"},
        {"49", K::BelowMinimum, 0, "Minimum Deposit ₹50"},
        {"-100", K::BelowMinimum, 0, "Minimum Deposit ₹50"},
        {"abc", K::NotANumber, 0, "Enter Valid Amount"},
        {"", K::NotANumber, 0, "Enter Valid Amount"},
        {"250.", K::NotANumber, 0, "Enter Valid Amount"},
        {"2.5.0", K::NotANumber, 0, "Enter Valid Amount"},
        {"99999999999", K::NotANumber, 0, "Enter Valid Amount"},
    };
    for (const Case& c : cases) {
        // The minimum of 50 is inclusive: 50 is allowed and 49 is not. It also supplies the figure
        // in the message.
        DepositVerdict verdict = CheckDepositAmount(c.text, 50);
        EXPECT_EQ(verdict.kind, c.kind) << '"' << c.text << '"';
        EXPECT_EQ(verdict.amount, c.amount) << '"' << c.text << '"';
        EXPECT_EQ(verdict.message, c.message) << '"' << c.text << '"';
    }
}

// Checks run from KYC to account, chosen account, amount, whole rupees, balance and minimum, and
// the first that fails decides the verdict. The row with no account has none chosen either, yet
// must report the missing account.
TEST(CheckWithdrawal, ChecksInOrderAndSaysWhere) {
    using K = WithdrawVerdict::Kind;
    // The last two arguments are both doubles, the winning balance and then the minimum, so
    // swapping them compiles without complaint.
    auto form = [](std::string kyc, size_t accounts, bool chosen, std::string amount, double winnings, double min) {
        WithdrawalForm f;
        f.kycState = std::move(kyc);
        f.accounts = accounts;
        f.accountChosen = chosen;
        f.amountText = std::move(amount);
        f.wallet.winningBalance = winnings;
        f.wallet.minimumWithdraw = min;
        return f;
    };
    struct Case {
        WithdrawalForm form;
        K kind;
        // KYC and account problems go to an alert, problems with the typed amount go to the field,
        // and an allowed withdrawal shows nothing.
        Shown shown;
        const char* message;
    };
    // Approval is accepted as "Approved" and "approved", and a rejected KYC is treated like one
    // never sent. In the row with 150 typed, 100 held and a minimum of 200, both limits fail and
    // the balance is the one reported.
    const Case cases[] = {
        {form("PENDING", 1, true, "300", 500, 200), K::KycPending, Shown::Alert,
         "Your KYC is not Verified yet.\nPlease wait for sometime."},
        {form("", 1, true, "300", 500, 200), K::KycMissing, Shown::Alert, "Please Verify KYC First"},
        {form("rejected", 1, true, "300", 500, 200), K::KycMissing, Shown::Alert, "Please Verify KYC First"},
        {form("Approved", 0, false, "300", 500, 200), K::NoAccount, Shown::Alert, "Please Add Withdrawal Account."},
        {form("approved", 2, false, "300", 500, 200), K::NoSelection, Shown::Alert, "Please Select Withdrawal Account"},
        {form("approved", 1, true, "", 500, 200), K::NoAmount, Shown::Field, "Please Enter Amount to withdraw"},
        {form("approved", 1, true, "-5", 500, 200), K::NoAmount, Shown::Field, "Please Enter Amount to withdraw"},
        {form("approved", 1, true, "300.5", 500, 200), K::NotWhole, Shown::Field,
         "Withdrawals are in whole rupees: enter an amount without paise"},
        // The balance is checked before the minimum.
        {form("approved", 1, true, "150", 100, 200), K::NotEnough, Shown::Field,
         "You do not have enough withdrawable balance."},
        {form("approved", 1, true, "150", 500, 200), K::BelowMinimum, Shown::Field,
         "You can not withdraw less than 200"},
        {form("approved", 1, true, "150", 500, 200.5), K::BelowMinimum, Shown::Field,
         "You can not withdraw less than 200.50"},
        {form("approved", 1, true, "200", 200, 200), K::Allowed, Shown::Nowhere, ""},
    };
    for (const Case& c : cases) {
        WithdrawVerdict verdict = CheckWithdrawal(c.form);
        // Several rows share the label "approved / 150"; the expected kind and message in the
        // failure tell them apart.
        std::string at = c.form.kycState + " / " + c.form.amountText;
        EXPECT_EQ(verdict.kind, c.kind) << at;
        EXPECT_EQ(verdict.shown, c.shown) << at;
        EXPECT_EQ(verdict.message, c.message) << at;
    }
    // The table does not compare the amount, so it is checked here. With balance and minimum both
    // at 200 it also shows that both limits are inclusive and that spaces around the text are
    // ignored.
    EXPECT_EQ(CheckWithdrawal(form("approved", 1, true, " 200 ", 200, 200)).amount, 200);
}

}  // namespace
}  // namespace zt::screens
