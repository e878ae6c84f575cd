#pragma once
// The deal (Rummy server `deal_cards`): every player's hand and the first open card.

#include <optional>
#include <string>
#include <vector>

#include "core/models/CardData.h"
#include "core/models/PlayersData.h"
#include "platform/json/JsonTypes.h"

namespace zt {

struct PlayerCardsReponce {
    std::optional<CardData> lastCard;
    std::optional<std::vector<PlayersData>> players;

    template <class V>
    void Visit(V& v) {
        v("lastCard", lastCard);
        v("players", players);
    }

    friend bool operator==(const PlayerCardsReponce&, const PlayerCardsReponce&) = default;
};

}  // namespace zt
