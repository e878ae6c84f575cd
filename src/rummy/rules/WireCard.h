#pragma once
// A card as the game server writes it: `code` such as "0H" (the ten of hearts), `value` such as "KING" or "7" and
// `suit` such as "HEARTS". The connection's payload models are converted to this plain record before they reach
// the rules, so the rules never depend on the JSON layer.
#include <string>
#include <string_view>
#include <vector>

namespace Rummy {

struct WireCard {
    std::string code;
    std::string value;
    std::string suit;

    // The record the server would send for a card code; `value` and `suit` stay empty for a malformed code.
    [[nodiscard]] static WireCard FromCode(std::string_view code);
};

// One player's entry of the server's deal. A server that hides the other player's hand names none of its cards
// and only says how many there are (`hiddenCount`).
struct DealPlayer {
    std::string playerId;
    std::vector<WireCard> cards;
    std::size_t hiddenCount = 0;
};

// The server's `deal_cards`: both hands (or one hand and the other's count) and the first card of the discard
// pile.
struct DealMessage {
    WireCard lastCard;
    std::vector<DealPlayer> players;
    bool hiddenHands = false;
    bool settlesTimeouts = false;  // the server plays a silent seat's expired turn and tells that seat
};

}  // namespace Rummy
