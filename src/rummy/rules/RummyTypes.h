#pragma once
// The small value types shared by the Rummy rules: suits and ranks, meld kinds, sorting methods, the phases of a
// round and the ways a round ends.
#include <array>
#include <cstdint>
#include <string_view>

namespace Rummy {

// Suit. The lower-case names are used in asset paths and when matching the server's `suit` word.
enum class CardColor : int32_t { clubs = 0, diamonds = 1, hearts = 2, spades = 3 };

// Rank. The ace is low only: rank 1 in every comparison and in runs.
enum class CardValue : int32_t {
    Ace = 1,
    Two = 2,
    Three = 3,
    Four = 4,
    Five = 5,
    Six = 6,
    Seven = 7,
    Eight = 8,
    Nine = 9,
    Ten = 10,
    Jack = 11,
    Queen = 12,
    King = 13
};

inline constexpr std::array<CardColor, 4> kAllCardColors{CardColor::clubs, CardColor::diamonds, CardColor::hearts,
                                                         CardColor::spades};

// Set: three or four cards of one rank. Run: three or more consecutive ranks of one suit, no wrap from king to ace.
enum class TypeOfSequence : int32_t { Set = 0, Run = 1 };

// Values: by rank. Colors: by suit, then rank.
enum class SortingMethod : int32_t { Values = 0, Colors = 1 };

// The side of a hand's row on which its melds are placed.
enum class HorizontalPosition : int32_t { Left = 0, Right = 1 };

enum class GamePhase : int32_t {
    PassTakeDiscard = 0,
    TakeStockPile = 1,
    TakeCard = 2,
    Discard = 3,
    RoundEnded = 4,
    GameEnded = 5,
    CardsDealing = 6
};

enum class GameType : int32_t { Quick = 0 };

enum class WinType : int32_t { Knock = 0, Gin = 1, BigGin = 2, Undercut = 3 };

// Why the server ended the game (`reason` of on_game_ended). A bare on_game_ended, as a relaying server sends it,
// is a declaration the server accepted.
// The last two end a match of several rounds: a seat reached the pool's limit, or every deal has been played.
enum class EndReason { Declared, InvalidDeclaration, TurnLimit, PlayerLeft, PoolLimit, DealsDone };

// "declared", "invalid_declaration", "turn_limit", "player_left", "pool_limit", "deals_done"; anything else (or
// nothing) is a declaration.
[[nodiscard]] constexpr EndReason EndReasonFromWire(std::string_view reason) {
    if (reason == "invalid_declaration") return EndReason::InvalidDeclaration;
    if (reason == "turn_limit") return EndReason::TurnLimit;
    if (reason == "player_left") return EndReason::PlayerLeft;
    if (reason == "pool_limit") return EndReason::PoolLimit;
    if (reason == "deals_done") return EndReason::DealsDone;
    return EndReason::Declared;
}

[[nodiscard]] constexpr std::string_view EndReasonWire(EndReason reason) {
    switch (reason) {
        case EndReason::Declared:
            return "declared";
        case EndReason::InvalidDeclaration:
            return "invalid_declaration";
        case EndReason::TurnLimit:
            return "turn_limit";
        case EndReason::PlayerLeft:
            return "player_left";
        case EndReason::PoolLimit:
            return "pool_limit";
        case EndReason::DealsDone:
            return "deals_done";
    }
    return "declared";
}

// "clubs", "diamonds", "hearts", "spades".
[[nodiscard]] constexpr std::string_view CardColorName(CardColor color) {
    switch (color) {
        case CardColor::clubs:
            return "clubs";
        case CardColor::diamonds:
            return "diamonds";
        case CardColor::hearts:
            return "hearts";
        case CardColor::spades:
            return "spades";
    }
    return "";
}

// "Ace", "Two", ... "King".
[[nodiscard]] constexpr std::string_view CardValueName(CardValue value) {
    constexpr std::array<std::string_view, 13> kNames{"Ace",   "Two",  "Three", "Four", "Five",  "Six", "Seven",
                                                      "Eight", "Nine", "Ten",   "Jack", "Queen", "King"};
    const auto index = static_cast<int32_t>(value) - 1;
    return index >= 0 && index < 13 ? kNames[static_cast<size_t>(index)] : std::string_view{};
}

}  // namespace Rummy
