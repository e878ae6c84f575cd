#include "wallet/MoneyMath.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/Extentions.h"

namespace zt {

namespace {

// Rounds to the nearest integer, exact halves to the even one: the sheets' consistency check.
double RoundHalfEven(double value) {
    return std::nearbyint(value);
}

}  // namespace

DepositBreakdown DepositBreakdown::Compute(int amount, const PaymentSettingsData& settings) {
    DepositBreakdown out;
    double a = amount;
    double totalGstPerc = settings.sgst + settings.cgst;
    out.amount = a;
    out.exclTax = a / (totalGstPerc / 100 + 1);
    out.sgst = out.exclTax * settings.sgst / 100;
    out.cgst = out.exclTax * settings.cgst / 100;
    out.totalGst = out.sgst + out.cgst;
    out.consistent = RoundHalfEven(out.exclTax + out.sgst + out.cgst) == a;
    out.discountBonus = out.totalGst;
    // The bonus is what the server credits, so it is taken to the paisa before it is added.
    out.additionalBonus = settings.bonus > 0 ? MoneyText::RoundToPaisa(settings.bonus / 100 * a) : 0;
    out.credited = MoneyText::RoundToPaisa(a + out.additionalBonus);
    return out;
}

WithdrawBreakdown WithdrawBreakdown::Compute(int amount, const PaymentSettingsData& settings) {
    WithdrawBreakdown out;
    double w = amount;
    out.amount = w;
    out.receivable = w / ((settings.tds + settings.withdrawCharge) / 100 + 1);
    out.tds = out.receivable * settings.tds / 100;
    out.charge = out.receivable * settings.withdrawCharge / 100;
    out.consistent = RoundHalfEven(out.receivable + out.tds + out.charge) == w;
    return out;
}

namespace MoneyText {

double RoundToPaisa(double rupees) {
    if (!std::isfinite(rupees)) return 0;
    return std::round(rupees * 100) / 100;
}

std::string Rupees(double rupees) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", RoundToPaisa(rupees));
    std::string text = buffer;
    if (text == "-0.00") text = "0.00";
    return "₹" + text;
}

std::string Shortest(double value) {
    if (!std::isfinite(value)) return "0";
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

std::string Balance(double rupees) {
    return Extentions::ToTwoDecimalString(rupees, false);
}

std::string WalletFigure(double rupees) {
    return "₹ " + Shortest(Extentions::ToTwoDecimals(rupees));
}

}  // namespace MoneyText

}  // namespace zt
