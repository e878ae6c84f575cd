#pragma once
// GameData describes one game at the table: the seed of the stock order and the opponent. The round controller
// holds the only instance; `IncreaseSeed` runs before every round so each round stacks the stock differently.
#include <string>

namespace Rummy {

class GameData {
  public:
    // The default game: opponent "bot", the local player starts, a seed from Randomizer::GetRandomSeed.
    GameData();
    explicit GameData(int seed);

    // Adds SEED_INCREASE_STEP (100000), wrapping instead of overflowing.
    void IncreaseSeed();

    int gameRandomSeed = 0;
    std::string opponentID = "bot";
    std::string opponentName;
    int opponentAvatarID = 0;
    int opponentLevel = 0;
    bool playerStarts = true;
    bool opponentIsBot = false;
};

}  // namespace Rummy
