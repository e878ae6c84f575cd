/*
 * Serves as one element of the ContestTable payload, with plain numbers that default to 0 and
 * optional text that can be absent.
 */
#pragma once
// One contest table of the lobby: entry fee (`bet`), prize (`wonCoin`), mode and player count.

#include <optional>
#include <string>

#include "platform/json/JsonTypes.h"

namespace zt {

struct TableData {
    std::optional<std::string> _id;
    // A double here, while PlayerWin keeps its bet as an int: 2.5 fits this member but not that
    // one. The defaulted equality compares such values exactly, with no tolerance.
    double bet = 0;
    double totalBet = 0;
    double rake = 0;
    double rakePercentage = 0;
    double wonCoin = 0;
    bool isActive = false;
    std::optional<std::string> gameMode;
    std::optional<std::string> gameType;
    std::optional<std::string> game;
    double pointValue = 0;

    template <class V>
    void Visit(V& v) {
        v("_id", _id);
        v("bet", bet);
        v("totalBet", totalBet);
        v("rake", rake);
        v("rakePercentage", rakePercentage);
        v("wonCoin", wonCoin);
        v("isActive", isActive);
        v("gameMode", gameMode);
        v("gameType", gameType);
        v("game", game);
        v("pointValue", pointValue);
    }

    friend bool operator==(const TableData&, const TableData&) = default;
};

}  // namespace zt
