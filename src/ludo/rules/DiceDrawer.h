#pragma once
// DiceDrawer is the rules half of the Turbo mode's dice drawer (DiceDrawerController): thirty pre-shuffled values,
// each of 1-5 six times, used one per turn of the local player in order. Owned by LudoRules; main thread.
#include <optional>
#include <vector>

#include "ludo/rules/LudoTypes.h"
#include "platform/random/IUniformRandom.h"

namespace zt::ludo {

class DiceDrawer {
  public:
    // `totalMoves` cells; a count that is not a positive multiple of 5 is cut down to one (at least 5).
    explicit DiceDrawer(int totalMoves = TotalNumberMoved);

    // GenerateNumbers: each of 1-5 (totalMoves / 5) times, Fisher-Yates shuffled; restarts at the first cell.
    void GenerateNumbers(IUniformRandom& random);

    // The values a server that draws the dice dealt for this player (each 1-5); false (nothing changed) for a list
    // of another length or with another value. Restarts at the first cell.
    bool SetValues(const std::vector<int>& values);

    // GetCurrentValue: the value of cell currentMove; nothing once every cell is used (or before generating).
    [[nodiscard]] std::optional<int> GetCurrentValue() const;
    // GetRemainingMoves: totalMoves - currentMove.
    [[nodiscard]] int GetRemainingMoves() const { return totalMoves - currentMove; }
    // MarkNextActive: the current cell is used; the next one becomes current. No effect past the last cell.
    void MarkNextActive();
    // The row (0-2) shown while the drawer is closed: the one holding the current cell.
    [[nodiscard]] int CurrentRow() const;

    [[nodiscard]] const std::vector<int>& Values() const { return values_; }

    int currentMove = 0;
    int totalMoves = TotalNumberMoved;

  private:
    std::vector<int> values_;
};

}  // namespace zt::ludo
