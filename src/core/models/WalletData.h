/*
 * Groups the amounts of the Wallet payload as doubles that start at 0, so an untouched limit reads
 * as 0.
 */
#pragma once
// The wallet's balances and the withdrawal limits.

#include <optional>
#include <string>

#include "platform/json/JsonTypes.h"

namespace zt {

struct WalletData {
    // The total is a stored field, not a sum computed here. UserData has its own copies of the
    // first four amounts, and changing one model doesn't update the other.
    double totalBalance = 0;
    double winningBalance = 0;
    double depositBalance = 0;
    double cashBonus = 0;
    double bonus = 0;
    double minimumWithdraw = 0;
    double maximumWithdraw = 0;

    template <class V>
    void Visit(V& v) {
        v("totalBalance", totalBalance);
        v("winningBalance", winningBalance);
        v("depositBalance", depositBalance);
        v("cashBonus", cashBonus);
        v("bonus", bonus);
        v("minimumWithdraw", minimumWithdraw);
        v("maximumWithdraw", maximumWithdraw);
    }

    friend bool operator==(const WalletData&, const WalletData&) = default;
};

}  // namespace zt
