#pragma once
// The deal (Rummy server `deal_cards`): every player's hand and the first open card. `hiddenHands` true: the
// server keeps each hand from the other player (the other entry carries only its `cardCount`). `settlesTimeouts`
// true: the server plays a silent seat's expired turn itself and tells that seat (a decided `card_dropped`).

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
    std::optional<bool> hiddenHands;
    std::optional<bool> settlesTimeouts;

    template <class V>
    void Visit(V& v) {
        v("lastCard", lastCard);
        v("players", players);
        v("hiddenHands", hiddenHands);
        v("settlesTimeouts", settlesTimeouts);
    }

    friend bool operator==(const PlayerCardsReponce&, const PlayerCardsReponce&) = default;
};

}  // namespace zt
