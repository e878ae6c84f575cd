#include "wallet/MoneyMath.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

#include "core/Extentions.h"

namespace zt {

namespace {

// Rounds to the nearest integer, exact halves to the even one: the sheets' consistency check.
double RoundHalfEven(double value) {
    // nearbyint follows the current rounding mode, which is to nearest even by default: 2.5 gives
    // 2 and 3.5 gives 4.
    return std::nearbyint(value);
}

// Whole paise, halves away from zero (as the server rounds); 0 for what is not a finite number.
int64_t Paise(double rupees) {
    if (!std::isfinite(rupees)) return 0;
    return std::llround(rupees * 100);
}

double Rupees(int64_t paise) {
    return static_cast<double>(paise) / 100;
}

// Two parts of `total` paise: the first is its own figure rounded to the paisa, the second what is left, so the
// two always add up to the total. When what is left would be below nothing (the second part is a sliver), it is
// nothing and the first takes the whole.
std::pair<int64_t, int64_t> SplitPaise(int64_t total, double first, double secondRate) {
    int64_t a = secondRate > 0 ? std::min(Paise(first), total) : total;
    return {a, total - a};
}

}  // namespace

DepositBreakdown DepositBreakdown::Compute(int amount, const PaymentSettingsData& settings) {
    DepositBreakdown out;
    const int64_t amountPaise = static_cast<int64_t>(amount) * 100;
    const double totalGstPerc = settings.sgst + settings.cgst;
    const double exclTax = amount / (totalGstPerc / 100 + 1);
    // Every figure to the paisa, and the parts add up: the value and the total GST make the amount, SGST and CGST
    // make the total GST (CGST takes the rounding difference, unless it is 0 %).
    const int64_t exclPaise = std::clamp<int64_t>(Paise(exclTax), 0, std::max<int64_t>(amountPaise, 0));
    const int64_t gstPaise = amountPaise - exclPaise;
    auto [sgstPaise, cgstPaise] = SplitPaise(gstPaise, exclTax * settings.sgst / 100, settings.cgst);
    out.amount = amount;
    out.exclTax = Rupees(exclPaise);
    out.sgst = Rupees(sgstPaise);
    out.cgst = Rupees(cgstPaise);
    out.totalGst = Rupees(gstPaise);
    out.consistent = RoundHalfEven(out.exclTax + out.sgst + out.cgst) == amount;
    out.discountBonus = out.totalGst;
    // The bonus is what the server credits, so it is taken to the paisa before it is added.
    out.additionalBonus = settings.bonus > 0 ? MoneyText::RoundToPaisa(settings.bonus / 100 * amount) : 0;
    out.credited = MoneyText::RoundToPaisa(amount + out.additionalBonus);
    return out;
}

WithdrawBreakdown WithdrawBreakdown::Compute(int amount, const PaymentSettingsData& settings) {
    WithdrawBreakdown out;
    const int64_t amountPaise = static_cast<int64_t>(amount) * 100;
    const double receivable = amount / ((settings.tds + settings.withdrawCharge) / 100 + 1);
    // The account is paid the receivable rounded to the paisa, as the server pays it; TDS is rounded on its own and
    // the charge is what is left, so the three add up to the amount.
    const int64_t receivablePaise = std::clamp<int64_t>(Paise(receivable), 0, std::max<int64_t>(amountPaise, 0));
    auto [tdsPaise, chargePaise] =
        SplitPaise(amountPaise - receivablePaise, receivable * settings.tds / 100, settings.withdrawCharge);
    out.amount = amount;
    out.receivable = Rupees(receivablePaise);
    out.tds = Rupees(tdsPaise);
    out.charge = Rupees(chargePaise);
    out.consistent = RoundHalfEven(out.receivable + out.tds + out.charge) == amount;
    return out;
}

namespace MoneyText {

double RoundToPaisa(double rupees) {
    if (!std::isfinite(rupees)) return 0;
    return std::round(rupees * 100) / 100;
}

std::string Shortest(double value) {
    if (!std::isfinite(value)) return "0";
    // Catches negative zero too, which to_chars would write as "-0".
    if (value == 0) return "0";
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc{}) return "0";
    std::string text(buffer, end);
    // to_chars writes large and small magnitudes in exponent form; money never needs it, so fall back.
    if (text.find('e') != std::string::npos) {
        std::snprintf(buffer, sizeof buffer, "%.2f", value);
        text = buffer;
    }
    return text;
}

std::string WithPercent(std::string caption, double percent) {
    size_t at = caption.find('#');
    if (at == std::string::npos) return caption;
    return caption.replace(at, 1, "(" + Shortest(percent) + " %)");
}

}  // namespace MoneyText

}  // namespace zt
