#pragma once
// The card the server fetched from the stock for a player (Rummy server `card_fetched`).

#include <optional>
#include <string>

#include "core/models/CardData.h"
#include "platform/json/JsonTypes.h"

namespace zt {

struct FetchedCardData {
    std::optional<std::string> requestedBy;
    std::optional<CardData> card;

    template <class V>
    void Visit(V& v) {
        v("requestedBy", requestedBy);
        v("card", card);
    }

    friend bool operator==(const FetchedCardData&, const FetchedCardData&) = default;
};

}  // namespace zt
