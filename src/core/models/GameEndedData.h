#pragma once
// The end of a Rummy game (Rummy server `on_game_ended`): the winner, why the game ended ("declared",
// "invalid_declaration", "turn_limit", "player_left"), the card on the finish pile, the prize the server paid
// (decimal text) and every hand as the server holds it (the reveal of hidden cards). A server that only relays
// sends none of these: every member is optional. A match settled by points also says what became of the entry it
// held (`settlement`: held, returned, paid and the prize, in rupees as decimal text).

#include <optional>
#include <string>
#include <vector>

#include "core/models/PlayersData.h"
#include "platform/json/JsonTypes.h"

namespace zt {

struct Settlement {
    std::optional<std::string> held;
    std::optional<std::string> returned;
    std::optional<std::string> paid;
    std::optional<std::string> prize;

    template <class V>
    void Visit(V& v) {
        v("held", held);
        v("returned", returned);
        v("paid", paid);
        v("prize", prize);
    }

    friend bool operator==(const Settlement&, const Settlement&) = default;
};

struct GameEndedData {
    std::optional<std::string> playerId;
    std::optional<std::string> reason;
    std::optional<std::string> cardCode;
    std::optional<std::string> prize;
    std::optional<std::vector<PlayersData>> hands;
    std::optional<Settlement> settlement;

    template <class V>
    void Visit(V& v) {
        v("playerId", playerId);
        v("reason", reason);
        v("cardCode", cardCode);
        v("prize", prize);
        v("hands", hands);
        v("settlement", settlement);
    }

    friend bool operator==(const GameEndedData&, const GameEndedData&) = default;
};

}  // namespace zt
