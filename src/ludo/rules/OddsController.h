#pragma once
// OddsController chooses the table a player's next roll is drawn from, from where the player's tokens stand:
// every token in play in the base gives PreOpening, every token in play in the home column gives NearClosing,
// anything else Standard. Stateless; main thread.
#include "ludo/rules/BoardModel.h"
#include "ludo/rules/LudoTypes.h"

namespace zt::ludo {

class OddsController {
  public:
    [[nodiscard]] static DiceOdds SetOdds(const BoardModel& board, int section);
};

}  // namespace zt::ludo
