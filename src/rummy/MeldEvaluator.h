#pragma once
// MeldEvaluator answers "how many points would these cards meld" with the table's own meld finder, run on a
// private copy of the pack so that the cards on the table are never touched. The bot uses it to choose its
// discard (the card whose loss keeps the most melded points) and to see when a declaration would hold (thirteen
// cards with no deadwood). Owned by its user. Main thread only.
#include <string>
#include <vector>

#include "rummy/rules/BotHand.h"
#include "rummy/rules/CardPool.h"

namespace Rummy {

class Card;

class MeldEvaluator {
  public:
    // The most points the finder melds among `codes` (the better of its two greedy orders).
    [[nodiscard]] int MeldedPoints(const std::vector<std::string>& codes);
    // The points of the cards the finder leaves unmelded.
    [[nodiscard]] int Deadwood(const std::vector<std::string>& codes);

    [[nodiscard]] static std::vector<std::string> CodesOf(const std::vector<Card*>& cards);

  private:
    std::vector<Card*> Cards(const std::vector<std::string>& codes) const;

    CardPool pool_;
    BotHand scratch_{"", "Scratch"};
};

}  // namespace Rummy
