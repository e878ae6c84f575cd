/*
 * Describes one element of the CoinList payload; Visit gives a visitor each field under its JSON
 * key, and equality compares all four members.
 */
#pragma once
// One plan of the store.

#include <optional>
#include <string>

#include "platform/json/JsonTypes.h"

namespace zt {

struct CoinItem {
    std::optional<std::string> planName;
    // Whole numbers, unlike the double amounts in the wallet models.
    int price = 0;
    int coin = 0;
    bool isActive = false;

    template <class V>
    void Visit(V& v) {
        v("planName", planName);
        v("price", price);
        v("coin", coin);
        v("isActive", isActive);
    }

    friend bool operator==(const CoinItem&, const CoinItem&) = default;
};

}  // namespace zt
