#pragma once
// A card a player discarded or took (Rummy server). A discard the server played for the receiving seat itself (its
// time ran out) says `decidedBy` "server" and carries that seat's `hand` and the whole `discard` pile (bottom to
// top) as the server holds them after the move.

#include <optional>
#include <string>
#include <vector>

#include "platform/json/JsonTypes.h"

namespace zt {

struct CardDropped {
    std::optional<std::string> playerId;
    std::optional<std::string> cardCode;
    std::optional<std::string> decidedBy;
    std::optional<std::vector<std::string>> hand;
    std::optional<std::vector<std::string>> discard;

    template <class V>
    void Visit(V& v) {
        v("playerId", playerId);
        v("cardCode", cardCode);
        v("decidedBy", decidedBy);
        v("hand", hand);
        v("discard", discard);
    }

    friend bool operator==(const CardDropped&, const CardDropped&) = default;
};

}  // namespace zt
