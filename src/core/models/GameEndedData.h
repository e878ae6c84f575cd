#pragma once
// The end of a Rummy game (Rummy server `on_game_ended`): the winner, why the game ended ("declared",
// "invalid_declaration", "turn_limit", "player_left"), the card on the finish pile, the prize the server paid
// (decimal text) and every hand as the server holds it (the reveal of hidden cards). A server that only relays
// sends none of these: every member is optional.

#include <optional>
#include <string>
#include <vector>

#include "core/models/PlayersData.h"
#include "platform/json/JsonTypes.h"

namespace zt {

struct GameEndedData {
    std::optional<std::string> playerId;
    std::optional<std::string> reason;
    std::optional<std::string> cardCode;
    std::optional<std::string> prize;
    std::optional<std::vector<PlayersData>> hands;

    template <class V>
    void Visit(V& v) {
        v("playerId", playerId);
        v("reason", reason);
        v("cardCode", cardCode);
        v("prize", prize);
        v("hands", hands);
    }

    friend bool operator==(const GameEndedData&, const GameEndedData&) = default;
};

}  // namespace zt
