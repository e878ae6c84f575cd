#pragma once
// The game server's payload models turned into the plain records the Rummy rules read (WireCard, DealPlayer,
// DealMessage), so that the rules never depend on the JSON layer. Missing members read as empty.
#include <algorithm>
#include <optional>
#include <vector>

#include "core/models/CardData.h"
#include "core/models/PlayerCardsReponce.h"
#include "core/models/PlayersData.h"
#include "rummy/rules/WireCard.h"

namespace Rummy {

inline WireCard ToWire(const zt::CardData& data) {
    return WireCard{data.code.value_or(""), data.value.value_or(""), data.suit.value_or("")};
}

inline std::vector<DealPlayer> ToPlayers(const std::optional<std::vector<zt::PlayersData>>& players) {
    std::vector<DealPlayer> entries;
    for (const zt::PlayersData& player : players.value_or(std::vector<zt::PlayersData>{})) {
        DealPlayer entry;
        entry.playerId = player.playerId.value_or("");
        for (const zt::CardData& card : player.cards.value_or(std::vector<zt::CardData>{})) {
            entry.cards.push_back(ToWire(card));
        }
        entry.hiddenCount = static_cast<std::size_t>(std::max(0, player.cardCount.value_or(0)));
        entries.push_back(std::move(entry));
    }
    return entries;
}

inline DealMessage ToDeal(const zt::PlayerCardsReponce& response) {
    DealMessage deal;
    if (response.lastCard) deal.lastCard = ToWire(*response.lastCard);
    deal.players = ToPlayers(response.players);
    deal.hiddenHands = response.hiddenHands.value_or(false);
    deal.settlesTimeouts = response.settlesTimeouts.value_or(false);
    return deal;
}

}  // namespace Rummy
