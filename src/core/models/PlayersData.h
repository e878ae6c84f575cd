#pragma once
// One player's dealt hand (Rummy server).

#include <optional>
#include <string>
#include <vector>

#include "core/models/CardData.h"
#include "platform/json/JsonTypes.h"

namespace zt {

struct PlayersData {
    std::optional<std::string> playerId;
    std::optional<std::vector<CardData>> cards;

    template <class V>
    void Visit(V& v) {
        v("playerId", playerId);
        v("cards", cards);
    }

    friend bool operator==(const PlayersData&, const PlayersData&) = default;
};

}  // namespace zt
