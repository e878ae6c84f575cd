/*
 * Deals dice values from a fixed stock of cells. GenerateNumbers or SetValues fills the cells and
 * goes back to the first; reading the current value does not use it up, only MarkNextActive moves
 * on.
 */
#include "ludo/rules/DiceDrawer.h"

#include <string>
#include <utility>

#include "platform/log/Log.h"

namespace zt::ludo {

DiceDrawer::DiceDrawer(int moves) {
    if (moves < 5 || moves % 5 != 0) {
        // For example, 33 becomes 30 and 3 becomes 5.
        const int fixed = moves < 5 ? 5 : moves - moves % 5;
        Log::Warning("DiceDrawer: " + std::to_string(moves) + " cells is not a multiple of 5; using " +
                     std::to_string(fixed));
        moves = fixed;
    }
    totalMoves = moves;
}

void DiceDrawer::GenerateNumbers(IUniformRandom& random) {
    values_.clear();
    const int each = totalMoves / 5;
    for (int value = 1; value <= 5; ++value) {
        for (int i = 0; i < each; ++i) values_.push_back(value);
    }
    for (std::size_t i = values_.size(); i > 1; --i) {
        const std::size_t j = random.Uniform(static_cast<std::uint32_t>(i));
        // If the source answers outside its range, the element stays where it is instead of being
        // swapped with one past the end.
        std::swap(values_[i - 1], values_[j < i ? j : i - 1]);
    }
    currentMove = 0;
}

std::optional<int> DiceDrawer::GetCurrentValue() const {
    if (currentMove < 0 || currentMove >= static_cast<int>(values_.size())) return std::nullopt;
    return values_[currentMove];
}

void DiceDrawer::MarkNextActive() {
    if (currentMove < totalMoves) ++currentMove;
}

int DiceDrawer::CurrentRow() const {
    // Once all 30 cells are used, cell 29 keeps the last row, 2, on show.
    const int cell = currentMove < totalMoves ? currentMove : totalMoves - 1;
    return cell / 10;
}

bool DiceDrawer::SetValues(const std::vector<int>& values) {
    if (static_cast<int>(values.size()) != totalMoves) return false;
    // Every value is checked before the old list is replaced.
    for (int v : values) {
        if (v < 1 || v > 5) return false;
    }
    values_ = values;
    currentMove = 0;
    return true;
}

}  // namespace zt::ludo
