#pragma once
// MeldEvaluator is the one place that answers what a hand melds and whether a declaration holds: how many points a
// set of cards melds at best (the best-arrangement search, MeldSearch), the deadwood that leaves, whether a card
// dropped on the finish pile leaves only melds behind, and which card of a 14-card hand would declare now. The
// table asks it before declaring and for its hint, the built-in player for its choices. It works on card codes or
// on the pack's cards without touching them. Stateless; any thread.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rummy/rules/MeldSearch.h"

namespace Rummy {

class Card;

class MeldEvaluator {
  public:
    // The most points any split of `codes` melds (codes that are no card, or repeat one, count for nothing).
    [[nodiscard]] static int MeldedPoints(const std::vector<std::string>& codes);
    // The points the best split leaves unmelded.
    [[nodiscard]] static int Deadwood(const std::vector<std::string>& codes);
    // The card of a 14-card hand that declares (the rest melds completely), never `locked`; nothing when none.
    [[nodiscard]] static std::optional<std::string> DeclarationCard(const std::vector<std::string>& codes,
                                                                    std::string_view locked);
    // The same on the pack's cards: the card of `hand` that would declare now, never the one coded `locked`.
    [[nodiscard]] static const Card* DeclarationCard(const std::vector<Card*>& hand, std::string_view locked);
    // Whether `card` going to the finish pile leaves only melds: `hand` (which may or may not still hold `card`,
    // as while it is dragged out) without `card` melds completely.
    [[nodiscard]] static bool DeclarationHolds(const std::vector<Card*>& hand, const Card& card);

    [[nodiscard]] static std::vector<std::string> CodesOf(const std::vector<Card*>& cards);
    [[nodiscard]] static CardMask MaskOf(const std::vector<std::string>& codes);
    [[nodiscard]] static CardMask MaskOf(const std::vector<Card*>& cards);
};

}  // namespace Rummy
