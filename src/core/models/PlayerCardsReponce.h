#pragma once
// The deal (Rummy server `deal_cards`): every player's hand and the first open card. `hiddenHands` true: the
// server keeps each hand from the other player (the other entry carries only its `cardCount`). `settlesTimeouts`
// true: the server plays a silent seat's expired turn itself and tells that seat (a decided `card_dropped`). A deal of
// a match of several rounds also names its `round` (1 first), the contest's `mode` ("points", "pool101", "pool201",
// "deals"), `roundsTotal` (0: until the pool limit), `poolLimit` (0 outside pools) and each seat's `matchScores`
// before this deal (the numbers read as text, written either way); a deal without them is a game of one round.

#include <optional>
#include <string>
#include <vector>

#include "core/models/CardData.h"
#include "core/models/MatchScore.h"
#include "core/models/PlayersData.h"
#include "platform/json/JsonTypes.h"

namespace zt {

struct PlayerCardsReponce {
    std::optional<CardData> lastCard;
    std::optional<std::vector<PlayersData>> players;
    std::optional<bool> hiddenHands;
    std::optional<bool> settlesTimeouts;
    std::optional<std::string> round;
    std::optional<std::string> mode;
    std::optional<std::string> roundsTotal;
    std::optional<std::string> poolLimit;
    std::optional<std::vector<MatchScore>> matchScores;

    template <class V>
    void Visit(V& v) {
        v("lastCard", lastCard);
        v("players", players);
        v("hiddenHands", hiddenHands);
        v("settlesTimeouts", settlesTimeouts);
        v("round", round);
        v("mode", mode);
        v("roundsTotal", roundsTotal);
        v("poolLimit", poolLimit);
        v("matchScores", matchScores);
    }

    friend bool operator==(const PlayerCardsReponce&, const PlayerCardsReponce&) = default;
};

}  // namespace zt
