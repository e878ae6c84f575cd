/*
 * Holds the seed and steps it.
 */
#include "rummy/rules/GameData.h"

#include <cstdint>

#include "rummy/rules/Randomizer.h"
#include "rummy/rules/TableConstants.h"

namespace Rummy {

GameData::GameData() : gameRandomSeed(Randomizer::GetRandomSeed()) {}

GameData::GameData(int seed) : gameRandomSeed(seed) {}

void GameData::IncreaseSeed() {
    // Added as unsigned because signed overflow is undefined: 2147483647 plus 100000 wraps to
    // -2147383649.
    const auto increased =
        static_cast<std::uint32_t>(gameRandomSeed) + static_cast<std::uint32_t>(TableConstants::SEED_INCREASE_STEP);
    gameRandomSeed = static_cast<int>(increased);
}

}  // namespace Rummy
