#pragma once
// MeldEvaluator answers "how many points would these cards meld" with the table's own best-arrangement search
// (MeldSearch), on card codes, so the cards on the table are never touched. The bot uses it to choose its discard
// (the card whose loss keeps the most melded points) and to see when a declaration would hold (thirteen cards
// with no deadwood). Stateless; any thread.
#include <optional>
#include <string>
#include <vector>

#include "rummy/rules/MeldSearch.h"

namespace Rummy {

class Card;

class MeldEvaluator {
  public:
    // The most points any split of `codes` melds (codes that are no card, or repeat one, count for nothing).
    [[nodiscard]] int MeldedPoints(const std::vector<std::string>& codes) const;
    // The points the best split leaves unmelded.
    [[nodiscard]] int Deadwood(const std::vector<std::string>& codes) const;
    // The card of a 14-card hand that declares (the rest melds completely), never `locked`; nothing when none.
    [[nodiscard]] std::optional<std::string> DeclarationCard(const std::vector<std::string>& codes,
                                                             const std::string& locked) const;

    [[nodiscard]] static std::vector<std::string> CodesOf(const std::vector<Card*>& cards);
    [[nodiscard]] static CardMask MaskOf(const std::vector<std::string>& codes);
};

}  // namespace Rummy
