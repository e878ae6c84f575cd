/*
 * Pairs two bonus figures with their JSON keys through Visit; TransactionData nests this type as
 * an optional, so a transaction can have none.
 */
#pragma once
// The bonus granted with a deposit.

#include <optional>
#include <string>

#include "platform/json/JsonTypes.h"

namespace zt {

struct BonusDetails {
    double bonusPercentage = 0;
    double bonusAmount = 0;

    template <class V>
    void Visit(V& v) {
        v("bonusPercentage", bonusPercentage);
        v("bonusAmount", bonusAmount);
    }

    friend bool operator==(const BonusDetails&, const BonusDetails&) = default;
};

}  // namespace zt
