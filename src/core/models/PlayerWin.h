#pragma once
// One won game in the profile statistics.

#include <optional>
#include <string>

#include "platform/json/JsonTypes.h"

namespace zt {

struct PlayerWin {
    int bet = 0;
    double wonCoin = 0;
    std::optional<DateTime> gameWonDate;

    template <class V>
    void Visit(V& v) {
        v("bet", bet);
        v("wonCoin", wonCoin);
        v("gameWonDate", gameWonDate);
    }

    friend bool operator==(const PlayerWin&, const PlayerWin&) = default;
};

}  // namespace zt
