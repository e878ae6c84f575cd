#pragma once
// The one way the client writes an amount of money a player holds: "₹600.00", always two decimals, rounded to the
// paisa (halves away from zero), a minus before the sign ("-₹38.14"). A figure that is not a finite number, or one
// too large to be a real balance (a trillion rupees or more, nonsense from the wire), shows as "₹0.00" rather than
// filling a label. Every screen's balance goes through it.
#include <string>

namespace zt {

[[nodiscard]] std::string FormatRupees(double rupees);

}  // namespace zt
