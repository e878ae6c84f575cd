#pragma once
// A card a player discarded or took (Rummy server).

#include <optional>
#include <string>

#include "platform/json/JsonTypes.h"

namespace zt {

struct CardDropped {
    std::optional<std::string> playerId;
    std::optional<std::string> cardCode;

    template <class V>
    void Visit(V& v) {
        v("playerId", playerId);
        v("cardCode", cardCode);
    }

    friend bool operator==(const CardDropped&, const CardDropped&) = default;
};

}  // namespace zt
