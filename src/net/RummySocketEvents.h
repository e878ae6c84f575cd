#pragma once
// RummySocketEvents names every event of the Rummy game server; the name sent or listened for is the member's name
// exactly, as ToString gives it.
#include <array>
#include <string_view>

namespace zt {

enum class RummySocketEvents {
    player_ready = 0,                      // client to server
    cards_received = 1,                    // client to server
    request_card = 2,                      // client to server
    take_card_from_deck = 3,               // not used
    drop_card = 4,                         // client to server
    card_taken_from_discard = 5,           // client to server
    pass_turn = 6,                         // client to server (not sent in play)
    end_turn = 7,                          // client to server
    deal_cards = 8,                        // server to client
    start_turn = 9,                        // server to client
    next_turn = 10,                        // server to client
    shuffle_pile = 11,                     // server to client
    pile_shuffled = 12,                    // not used
    card_fetched = 13,                     // server to client
    card_taken_from_deck = 14,             // server to client
    card_dropped = 15,                     // server to client
    card_taken_from_discard_confirm = 16,  // server to client
    turn_passed = 17,                      // server to client
    error = 18,                            // server to client
    player_disconnected = 19,              // server to client
    end_game = 20,                         // server to client
    game_ended = 21,                       // client to server
    on_game_ended = 22,                    // server to client
    match_cancelled = 23,                  // client to server
    match_called_off = 24,                 // server to client: a matched player never came, every fee refunded
    on_round_ended = 25,                   // server to client: a round of a match of several rounds ended
};

// The wire name of the event: "player_ready", "deal_cards", ...; "" for a value outside the enumeration.
[[nodiscard]] constexpr std::string_view ToString(RummySocketEvents event) {
    constexpr std::array<std::string_view, 26> names = {
        "player_ready",
        "cards_received",
        "request_card",
        "take_card_from_deck",
        "drop_card",
        "card_taken_from_discard",
        "pass_turn",
        "end_turn",
        "deal_cards",
        "start_turn",
        "next_turn",
        "shuffle_pile",
        "pile_shuffled",
        "card_fetched",
        "card_taken_from_deck",
        "card_dropped",
        "card_taken_from_discard_confirm",
        "turn_passed",
        "error",
        "player_disconnected",
        "end_game",
        "game_ended",
        "on_game_ended",
        "match_cancelled",
        "match_called_off",
        "on_round_ended",
    };
    auto index = static_cast<std::size_t>(event);
    return index < names.size() ? names[index] : std::string_view{};
}

}  // namespace zt
