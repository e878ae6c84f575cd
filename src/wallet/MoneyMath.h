#pragma once
// The money arithmetic of the deposit and withdrawal sheets and the sheets' own texts (percent captions, the
// shortest form of a credited amount), as plain functions a test drives without a window; amounts of money are
// written with FormatRupees ("₹600.00") like every other screen's. Every figure a sheet shows is rounded to the
// paisa here, halves away from zero, exactly as the development server rounds what it credits and pays, so a
// sheet's promise is what the ledger records. Where a sheet shows a total and its parts, the parts add up to the total
// to the paisa: one part is rounded on its own and the other takes what is left. Amounts the user enters are whole
// rupees.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/models/PaymentSettingsData.h"

namespace zt {

// How a deposit of A rupees splits: the value without tax, the two taxes, the tax given back as a discount bonus,
// the additional bonus and what is credited (A plus the bonus). Value and total GST add up to A, SGST and CGST to
// the total GST (CGST takes the rounding difference).
struct DepositBreakdown {
    double amount = 0;
    double exclTax = 0;
    double sgst = 0;
    double cgst = 0;
    double totalGst = 0;
    double discountBonus = 0;
    double additionalBonus = 0;  // rounded to the paisa: what the server credits as bonus
    double credited = 0;
    bool consistent = true;  // exclTax + sgst + cgst rounds (halves to even) back to the amount

    static DepositBreakdown Compute(int amount, const PaymentSettingsData& settings);
};

// How a withdrawal of W rupees splits: what the account receives, the TDS and the withdrawal charge; the three add
// up to W (the charge takes the rounding difference).
struct WithdrawBreakdown {
    double amount = 0;
    double receivable = 0;
    double tds = 0;
    double charge = 0;
    bool consistent = true;

    static WithdrawBreakdown Compute(int amount, const PaymentSettingsData& settings);
};

namespace MoneyText {

// Rounds to the paisa, halves away from zero (the "F2" of the sheets).
[[nodiscard]] double RoundToPaisa(double rupees);
// The shortest decimal form that reads back as the same number: 9 -> "9", 12.5 -> "12.5".
[[nodiscard]] std::string Shortest(double value);
// A caption's "#" replaced by "(9 %)"; a caption without the placeholder is returned as it is.
[[nodiscard]] std::string WithPercent(std::string caption, double percent);

}  // namespace MoneyText

}  // namespace zt
