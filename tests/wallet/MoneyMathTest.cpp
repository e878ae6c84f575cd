// The sheets' arithmetic and the wallet's money texts, as tables of the figures a player sees.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/MoneyFormat.h"
#include "support/ChildProcess.h"
#include "wallet/AccountPatterns.h"
#include "wallet/MoneyMath.h"
#include "wallet/TransactionCell.h"

namespace zt {
namespace {

// Builds settings from the rates alone, all in percent. The defaults for TDS and charge let
// deposit cases leave out what does not concern them.
PaymentSettingsData Settings(double sgst, double cgst, double bonus, double tds = 30, double charge = 2) {
    PaymentSettingsData s;
    s.sgst = sgst;
    s.cgst = cgst;
    s.bonus = bonus;
    s.tds = tds;
    s.withdrawCharge = charge;
    return s;
}

TEST(DepositBreakdown, ShowsTheSplitToThePaisa) {
    struct Case {
        int amount;
        double sgst, cgst, bonus;
        const char *exclTax, *sgstText, *cgstText, *gst, *bonusText, *credited;
    };
    const Case cases[] = {
        // SGST and CGST are 7.627 each: shown as 7.63 and 7.62, so they add up to the 15.25 of total GST.
        {100, 9, 9, 0, "₹84.75", "₹7.63", "₹7.62", "₹15.25", "₹0.00", "₹100.00"},
        {500, 9, 9, 10, "₹423.73", "₹38.14", "₹38.13", "₹76.27", "₹50.00", "₹550.00"},
        {100, 12, 6, 0, "₹84.75", "₹10.17", "₹5.08", "₹15.25", "₹0.00", "₹100.00"},
        {100, 18, 0, 0, "₹84.75", "₹15.25", "₹0.00", "₹15.25", "₹0.00", "₹100.00"},
        {100, 0, 18, 0, "₹84.75", "₹0.00", "₹15.25", "₹15.25", "₹0.00", "₹100.00"},
        // 7.5 % of 105 is 7.875: the bonus shown is the 7.88 the server credits.
        {105, 9, 9, 7.5, "₹88.98", "₹8.01", "₹8.01", "₹16.02", "₹7.88", "₹112.88"},
        {50, 0, 0, 0, "₹50.00", "₹0.00", "₹0.00", "₹0.00", "₹0.00", "₹50.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        auto d = DepositBreakdown::Compute(c.amount, Settings(c.sgst, c.cgst, c.bonus));
        EXPECT_EQ(FormatRupees(d.amount), "₹" + std::to_string(c.amount) + ".00");
        EXPECT_EQ(FormatRupees(d.exclTax), c.exclTax);
        EXPECT_EQ(FormatRupees(d.sgst), c.sgstText);
        EXPECT_EQ(FormatRupees(d.cgst), c.cgstText);
        EXPECT_EQ(FormatRupees(d.totalGst), c.gst);
        EXPECT_EQ(FormatRupees(d.discountBonus), c.gst);
        EXPECT_EQ(FormatRupees(d.additionalBonus), c.bonusText);
        EXPECT_EQ(FormatRupees(d.credited), c.credited);
        EXPECT_TRUE(d.consistent);
    }
}

// The figures a sheet shows, read back as paise.
int64_t Shown(double rupees) {
    std::string text = FormatRupees(rupees).substr(std::string("₹").size());
    return std::llround(std::stod(text) * 100);
}

// Wherever a sheet shows a total and its parts, the shown parts add up to the shown total to the paisa, for every
// amount a player may enter and the rates an operator sets; no part is below nothing or more than a paisa from its
// own figure.
TEST(MoneyFigures, PartsAddUpToTheirTotal) {
    struct Rates {
        double first, second;
    };
    const Rates rates[] = {{9, 9}, {14, 14}, {2.5, 2.5}, {12, 6}, {18, 0}, {0, 18}, {0, 0}, {30, 2}, {31.2, 1.75}};
    for (const Rates& r : rates) {
        for (int amount = 1; amount <= 3000; amount += amount < 200 ? 1 : 37) {
            SCOPED_TRACE(std::to_string(amount) + " at " + std::to_string(r.first) + "/" + std::to_string(r.second));
            auto d = DepositBreakdown::Compute(amount, Settings(r.first, r.second, 0));
            ASSERT_EQ(Shown(d.exclTax) + Shown(d.totalGst), amount * 100);
            ASSERT_EQ(Shown(d.sgst) + Shown(d.cgst), Shown(d.totalGst));
            ASSERT_EQ(Shown(d.discountBonus), Shown(d.totalGst));
            const double exclTax = amount / ((r.first + r.second) / 100 + 1);
            ASSERT_LE(std::abs(Shown(d.sgst) - exclTax * r.first), 1.5);
            ASSERT_LE(std::abs(Shown(d.cgst) - exclTax * r.second), 1.5);
            ASSERT_GE(Shown(d.sgst), 0);
            ASSERT_GE(Shown(d.cgst), 0);
            ASSERT_TRUE(d.consistent);

            auto w = WithdrawBreakdown::Compute(amount, Settings(9, 9, 0, r.first, r.second));
            ASSERT_EQ(Shown(w.receivable) + Shown(w.tds) + Shown(w.charge), amount * 100);
            // The account is paid what the server pays: the receivable rounded on its own.
            const double receivable = amount / ((r.first + r.second) / 100 + 1);
            ASSERT_EQ(Shown(w.receivable), std::llround(receivable * 100));
            ASSERT_GE(Shown(w.tds), 0);
            ASSERT_GE(Shown(w.charge), 0);
            ASSERT_TRUE(w.consistent);
        }
    }
}

TEST(WithdrawBreakdown, ShowsReceivableTdsAndCharge) {
    struct Case {
        int amount;
        double tds, charge;
        const char *receivable, *tdsText, *chargeText;
    };
    const Case cases[] = {
        {1000, 30, 2, "₹757.58", "₹227.27", "₹15.15"},
        {200, 30, 2, "₹151.52", "₹45.45", "₹3.03"},
        // Each rounded on its own, 43.18 + 12.95 + 0.86 would miss ₹57 by a paisa: the charge is what is left.
        {57, 30, 2, "₹43.18", "₹12.95", "₹0.87"},
        {100, 0, 0, "₹100.00", "₹0.00", "₹0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        auto w = WithdrawBreakdown::Compute(c.amount, Settings(9, 9, 0, c.tds, c.charge));
        EXPECT_EQ(FormatRupees(w.receivable), c.receivable);
        EXPECT_EQ(FormatRupees(w.tds), c.tdsText);
        EXPECT_EQ(FormatRupees(w.charge), c.chargeText);
        EXPECT_TRUE(w.consistent);
    }
}

// The sheet's three figures are the ones the development server records in the ledger for the same withdrawal:
// its own split (devserver/src/money.js), run by node over the same amounts and rates, gives the same paise.
TEST(WithdrawBreakdown, ShowsWhatTheServerRecords) {
    if (std::string missing = test::NodeMissing(); !missing.empty()) GTEST_SKIP() << missing;
    struct Rates {
        double tds, charge;
    };
    const Rates rates[] = {{30, 2}, {31.2, 1.75}, {12.5, 0.5}, {30, 0}, {0, 2}, {18, 18}, {0, 0}};
    std::vector<int> amounts;
    for (int amount = 1; amount <= 10000; amount += amount < 300 ? 1 : 29) amounts.push_back(amount);
    std::string list;
    for (const Rates& r : rates) {
        char pair[80];
        std::snprintf(pair, sizeof pair, "%s[%.17g,%.17g]", list.empty() ? "" : ",", r.tds, r.charge);
        list += pair;
    }
    std::string amountList;
    for (int amount : amounts) amountList += (amountList.empty() ? "" : ",") + std::to_string(amount);
    // One line of paise: receivable, TDS and charge for each rate pair and amount, in that order.
    const std::string script =
        "const { withdrawalSplit } = require(process.argv[1]); const out = [];"
        "for (const [t, c] of [" +
        list + "]) for (const a of [" + amountList +
        "]) { const s = withdrawalSplit(a, t, c);"
        "out.push(...[s.receivable, s.tds, s.charge].map((x) => Math.round(x * 100))); }"
        "console.log(out.join(' '));";
    test::ChildOptions options;
    options.output = test::ChildOptions::Output::FirstLine;
    std::string error;
    auto node =
        test::ChildProcess::Start({"node", "-e", script, test::SourcePath("devserver/src/money.js")}, options, &error);
    ASSERT_TRUE(node) << error;
    auto line = node->ReadFirstLine(std::chrono::seconds(30));
    ASSERT_TRUE(line) << "node printed no split";
    std::istringstream server(*line);
    for (const Rates& r : rates) {
        for (int amount : amounts) {
            SCOPED_TRACE(std::to_string(amount) + " at " + std::to_string(r.tds) + "/" + std::to_string(r.charge));
            long long receivable = -1, tds = -1, charge = -1;
            ASSERT_TRUE(server >> receivable >> tds >> charge) << "the server's line ended early";
            auto w = WithdrawBreakdown::Compute(amount, Settings(9, 9, 0, r.tds, r.charge));
            ASSERT_EQ(Shown(w.receivable), receivable);
            ASSERT_EQ(Shown(w.tds), tds);
            ASSERT_EQ(Shown(w.charge), charge);
        }
    }
    EXPECT_EQ(node->Wait(std::chrono::seconds(10)), 0);
}

TEST(MoneyText, FormatsAsTheScreensDo) {
    EXPECT_EQ(MoneyText::Shortest(9), "9");
    EXPECT_EQ(MoneyText::Shortest(12.5), "12.5");
    EXPECT_EQ(MoneyText::Shortest(0.1 + 0.2), "0.30000000000000004");  // shortest, never rounded for show
    EXPECT_EQ(MoneyText::WithPercent("SGST #", 9), "SGST (9 %)");
    EXPECT_EQ(MoneyText::WithPercent("SGST (9 %)", 12), "SGST (9 %)");
    EXPECT_EQ(MoneyText::WithPercent("TDS #", 30.5), "TDS (30.5 %)");
    // Balances on the wallet screens are written the one way the header writes them.
    EXPECT_EQ(FormatRupees(250), "₹250.00");
    EXPECT_EQ(FormatRupees(12.5), "₹12.50");
    EXPECT_EQ(FormatRupees(112.875), "₹112.88");
    EXPECT_EQ(FormatRupees(0), "₹0.00");
    EXPECT_EQ(FormatRupees(-0.001), "₹0.00");
}

TEST(AccountPatterns, AcceptWhatTheSheetsAccept) {
    struct Case {
        // A plain function pointer lets one table cover all three checks.
        bool (*check)(std::string_view);
        const char* text;
        bool valid;
    };
    // The cases stand on both sides of each limit. Account numbers have 9 to 18 digits. An IFSC
    // has four letters in either case, a zero and six more letters or digits. A UPI address needs
    // at least two characters before its single @ and at least two letters after it.
    const Case cases[] = {
        {AccountPatterns::IsBankAccountNumber, "12345678", false},
        {AccountPatterns::IsBankAccountNumber, "123456789", true},
        {AccountPatterns::IsBankAccountNumber, "123456789012345678", true},
        {AccountPatterns::IsBankAccountNumber, "1234567890123456789", false},
        {AccountPatterns::IsBankAccountNumber, "12345678a", false},
        {AccountPatterns::IsIfsc, "ABCD0123456", true},
        {AccountPatterns::IsIfsc, "abcd0XYZ12a", true},
        {AccountPatterns::IsIfsc, "ABCD1123456", false},
        {AccountPatterns::IsIfsc, "ABC00123456", false},
        {AccountPatterns::IsIfsc, "ABCD012345", false},
        {AccountPatterns::IsUpiAddress, "ab@upi", true},
        {AccountPatterns::IsUpiAddress, "rahul.k@okaxis", true},
        {AccountPatterns::IsUpiAddress, "a@upi", false},
        {AccountPatterns::IsUpiAddress, "ab@up1", false},
        {AccountPatterns::IsUpiAddress, "ab@u", false},
        {AccountPatterns::IsUpiAddress, "ab cd@upi", false},
        {AccountPatterns::IsUpiAddress, "abupi", false},
        {AccountPatterns::IsUpiAddress, "ab@upi@x", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.check(c.text), c.valid) << c.text;
}

TEST(AccountPatterns, MaskAccountsForTheirCells) {
    // Every second character before the @ is replaced, starting with the first: r, h, l and k
    // become X, while a, u and the dot stay. The part after the @ remains readable.
    EXPECT_EQ(AccountPatterns::MaskUPIId("rahul.k@okaxis"), "XaXuX.X@okaxis");
    // Without an @, or with nothing before it, there is no name to mask and the text comes back
    // unchanged.
    EXPECT_EQ(AccountPatterns::MaskUPIId("rahul"), "rahul");
    EXPECT_EQ(AccountPatterns::MaskUPIId("@x"), "@x");
    EXPECT_EQ("xxxxxxx" + AccountPatterns::GetLastFourDigits("123456789012"), "xxxxxxx9012");
    // Input shorter than four characters is returned whole, so short or empty values need no check
    // by the caller.
    EXPECT_EQ(AccountPatterns::GetLastFourDigits("123"), "123");
    EXPECT_EQ(AccountPatterns::GetLastFourDigits(""), "");
}

TEST(TransactionCell, SignsAndPicturesByTypeAndStatus) {
    using Type = TransactionCell::TransactionType;
    struct Case {
        const char* type;
        const char* status;
        double amount;
        const char* text;
        Type picture;
    };
    const Case cases[] = {
        {"fee", "Success", 10, "- 10.00", Type::Fees},       {"Withdrawal", "Pending", 200, "- 200.00", Type::Pending},
        {"deposit", "Failed", 50, "+ 50.00", Type::Failed},  {"deposit", "FAILED", 50, "+ 50.00", Type::Failed},
        {"deposit", "failed", 50, "+ 50.00", Type::Deposit},  // the status is compared exactly
        {"prize", "Success", 90, "+ 90.00", Type::Winnings}, {"GAME", "Success", 12.5, "+ 12.50", Type::Winnings},
        {"refund", "Success", 25, "+ 25.00", Type::Refund},  {"bonus", "Success", 7.88, "+ 7.88", Type::Bonus},
        {"cashback", "Success", 3, "3.00", Type::Pending},
    };
    for (const Case& c : cases) {
        TransactionData data;
        data.transactionType = c.type;
        data.status = c.status;
        data.amount = c.amount;
        auto look = TransactionCell::LookOf(data);
        EXPECT_EQ(look.amount, c.text) << c.type << " " << c.status;
        EXPECT_EQ(look.picture, c.picture) << c.type << " " << c.status;
    }
}

}  // namespace
}  // namespace zt
