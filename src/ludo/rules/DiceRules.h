#pragma once
// DiceRules is the rules half of one seat's dice (DiceController): the values it has shown this game and the
// weighted draw of the next value from the odds tables, which never lets a dice show one value three times in a row.
// Owned by the seat; main thread.
#include <optional>
#include <span>
#include <vector>

#include "ludo/rules/LudoTypes.h"
#include "platform/random/IUniformRandom.h"

namespace zt::ludo {

class DiceRules {
  public:
    // StandardOdds {1,2,3,4,5,6}, PreOpeningOdds {5,6}, NearClosingOdds {1,2,3}.
    [[nodiscard]] static std::span<const int> GetOdds(DiceOdds odds);

    // GetDiceRollValue: an entry of the odds table picked uniformly, never the value the last two rolls showed.
    // Does not record the value; Record does that when the roll is played.
    [[nodiscard]] int GetDiceRollValue(DiceOdds odds, IUniformRandom& random) const;

    // A roll showing `value` has started on this dice (onForceClicked).
    void Record(int value) { diceRollVals.push_back(value); }
    [[nodiscard]] std::optional<int> LastValue() const;

    // Every value this dice has shown in the game, oldest first.
    std::vector<int> diceRollVals;
};

}  // namespace zt::ludo
