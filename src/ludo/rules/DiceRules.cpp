#include "ludo/rules/DiceRules.h"

#include <array>

namespace zt::ludo {
namespace {

constexpr std::array<int, 6> kStandardOdds = {1, 2, 3, 4, 5, 6};
constexpr std::array<int, 2> kPreOpeningOdds = {5, 6};
constexpr std::array<int, 3> kNearClosingOdds = {1, 2, 3};

}  // namespace

std::span<const int> DiceRules::GetOdds(DiceOdds odds) {
    switch (odds) {
        case DiceOdds::PreOpening:
            return kPreOpeningOdds;
        case DiceOdds::NearClosing:
            return kNearClosingOdds;
        case DiceOdds::Standard:
            break;
    }
    return kStandardOdds;
}

int DiceRules::GetDiceRollValue(DiceOdds odds, IUniformRandom& random) const {
    const std::span<const int> table = GetOdds(odds);
    std::optional<int> banned;
    const std::size_t n = diceRollVals.size();
    if (n >= 2 && diceRollVals[n - 1] == diceRollVals[n - 2]) banned = diceRollVals[n - 1];

    // Picking again while the pick repeats the last two is the same as picking uniformly among the other entries;
    // this does it in one draw, so a source that keeps answering the same number cannot stall the roll.
    std::array<int, 6> candidates{};
    std::size_t count = 0;
    for (int value : table) {
        if (!banned || value != *banned) candidates[count++] = value;
    }
    if (count == 0) {  // a table of one repeated value: nothing else to show
        for (int value : table) candidates[count++] = value;
    }
    const std::uint32_t pick = random.Uniform(static_cast<std::uint32_t>(count));
    return candidates[pick < count ? pick : 0];
}

std::optional<int> DiceRules::LastValue() const {
    if (diceRollVals.empty()) return std::nullopt;
    return diceRollVals.back();
}

}  // namespace zt::ludo
