#pragma once
// The discard pile's new top card after a reshuffle (Rummy server `shuffle_pile`).

#include <optional>
#include <string>

#include "core/models/CardData.h"
#include "platform/json/JsonTypes.h"

namespace zt {

struct PileShuffled {
    std::optional<CardData> topCard;

    template <class V>
    void Visit(V& v) {
        v("topCard", topCard);
    }

    friend bool operator==(const PileShuffled&, const PileShuffled&) = default;
};

}  // namespace zt
