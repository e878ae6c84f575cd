#pragma once
// MeldSearch finds the best arrangement of a hand: the split into melds that leaves the least deadwood. It is an
// exact search over the runs and sets the hand can form, so a hand that splits fully into melds always shows no
// deadwood (the two greedy orders, runs first and sets first, miss some: 8D 8C 8S 4S-7S 2D 2H 2S 5H 5C 5D).
// Among equal splits it keeps the one the greedy orders choose (runs first on a tie), so every hand they already
// solve keeps its layout; only the hands they get wrong are arranged by the search.
//
// A hand is a set of cards of one pack held as a 52-bit mask (bit = suit x 13 + rank - 1, suits in CardColor
// order). Stateless and allocation-free; any thread. The development server runs the same rule, and
// tests/data/rummy_hands.json holds the hands both sides are checked against.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "rummy/rules/RummyTypes.h"

namespace Rummy {

using CardMask = uint64_t;

class MeldSearch {
  public:
    // Which rule produced an arrangement: one of the two greedy orders, or the exact search.
    enum class Origin { RunsFirst, SetsFirst, Search };

    struct Meld {
        TypeOfSequence type = TypeOfSequence::Run;
        CardMask cards = 0;
    };

    // At most four melds fit fourteen cards; a fifth slot keeps the search simple.
    struct Arrangement {
        std::array<Meld, 5> melds{};
        int meldCount = 0;
        int deadwood = 0;
        CardMask deadwoodCards = 0;
        Origin origin = Origin::RunsFirst;
    };

    [[nodiscard]] static constexpr int BitOf(CardColor color, CardValue value) {
        return static_cast<int>(color) * 13 + static_cast<int>(value) - 1;
    }
    [[nodiscard]] static constexpr CardMask MaskOf(CardColor color, CardValue value) {
        return CardMask{1} << BitOf(color, value);
    }
    // The mask of card codes ("8D", "0H"); nothing when a code is malformed or repeated.
    [[nodiscard]] static std::optional<CardMask> MaskOfCodes(const std::vector<std::string_view>& codes);
    [[nodiscard]] static int Points(CardMask cards);

    // The best arrangement (least deadwood; the greedy choice when it is among the best).
    [[nodiscard]] static Arrangement BestArrangement(CardMask hand);
    // Only the least deadwood, a little faster.
    [[nodiscard]] static int BestDeadwood(CardMask hand);
    // The two greedy orders as the table always ran them.
    [[nodiscard]] static Arrangement RunsFirst(CardMask hand);
    [[nodiscard]] static Arrangement SetsFirst(CardMask hand);

    // A declaration: the card of `hand` (fourteen cards) that can go to the finish pile leaving melds only, never
    // one of `forbidden` (the card just taken from the discard pile). The highest-points such card when several
    // can (the one a player would hint); nothing when none can.
    [[nodiscard]] static std::optional<int> DeclarationCard(CardMask hand, CardMask forbidden = 0);
    // Whether `hand` after `card` leaves the finish pile with no deadwood.
    [[nodiscard]] static bool IsCompleteWithout(CardMask hand, int card);
};

}  // namespace Rummy
