#pragma once
// One player's dealt hand (Rummy server). A server that keeps hands hidden sends the other player's entry with no
// cards and only `cardCount`.

#include <optional>
#include <string>
#include <vector>

#include "core/models/CardData.h"
#include "platform/json/JsonTypes.h"

namespace zt {

struct PlayersData {
    std::optional<std::string> playerId;
    std::optional<std::vector<CardData>> cards;
    std::optional<int> cardCount;

    template <class V>
    void Visit(V& v) {
        v("playerId", playerId);
        v("cards", cards);
        v("cardCount", cardCount);
    }

    friend bool operator==(const PlayersData&, const PlayersData&) = default;
};

}  // namespace zt
