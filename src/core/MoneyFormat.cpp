/*
 * Rounds the magnitude to whole paise first, then puts sign and symbol in front.
 */
#include "core/MoneyFormat.h"

#include <cmath>
#include <cstdio>

namespace zt {

std::string FormatRupees(double rupees) {
    if (!std::isfinite(rupees) || std::fabs(rupees) >= 1e12) rupees = 0;
    const double paise = std::round(std::fabs(rupees) * 100);
    char digits[48];
    std::snprintf(digits, sizeof digits, "%.2f", paise / 100);
    // The sign depends on the rounded amount: -0.004 becomes 0 paise and shows no minus.
    return std::string(rupees < 0 && paise > 0 ? "-" : "") + "₹" + digits;
}

}  // namespace zt
