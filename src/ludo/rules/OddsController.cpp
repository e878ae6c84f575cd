#include "ludo/rules/OddsController.h"

namespace zt::ludo {

DiceOdds OddsController::SetOdds(const BoardModel& board, int section) {
    bool allInBase = true;
    bool allInHomeColumn = true;
    for (int id : board.TokensInPlay(section)) {
        const TokenState* token = board.Token(section, id);
        if (!token->IsInBase()) allInBase = false;
        if (!token->IsInHomeColumn()) allInHomeColumn = false;
    }
    // A player with no token left falls under the first rule.
    if (allInBase) return DiceOdds::PreOpening;
    if (allInHomeColumn) return DiceOdds::NearClosing;
    return DiceOdds::Standard;
}

}  // namespace zt::ludo
