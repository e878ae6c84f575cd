#pragma once
// The percentages and charges the deposit and withdrawal calculators use.

#include <optional>
#include <string>

#include "platform/json/JsonTypes.h"

namespace zt {

struct PaymentSettingsData {
    double sgst = 0;
    double cgst = 0;
    double tds = 0;
    double withdrawCharge = 0;
    double bonus = 0;

    template <class V>
    void Visit(V& v) {
        v("sgst", sgst);
        v("cgst", cgst);
        v("tds", tds);
        v("withdrawCharge", withdrawCharge);
        v("bonus", bonus);
    }

    friend bool operator==(const PaymentSettingsData&, const PaymentSettingsData&) = default;
};

}  // namespace zt
