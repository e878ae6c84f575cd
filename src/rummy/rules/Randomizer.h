#pragma once
// Randomizer holds the random operations of the card game: uniform draws for the automatic moves, the game seed,
// and the seeded stock order. The uniform draws come from one private generator seeded from the system's entropy
// source, so they are independent of anything else that draws random numbers. The seeded order uses its own
// SplitMix64 generator, written out here so that a seed gives the same order on every machine and build.
// Main thread only.
#include <cstdint>
#include <vector>

namespace Rummy {

class Randomizer {
  public:
    // Uniform in [min, max], both ends included.
    [[nodiscard]] static float GetRandomNumber(float min, float max);
    // Uniform in [min, max), the upper end excluded; `min` when the range is empty.
    [[nodiscard]] static int GetRandomNumber(int min, int max);
    // True one time in two.
    [[nodiscard]] static bool GetRandomDecision();
    // A draw in [0, Y x 10000 + M x 100 + D) for today's local date.
    [[nodiscard]] static int GetRandomSeed();
    [[nodiscard]] static int GetRandomSeed(int year, int month, int day);
    // The indices 0..count-1 ordered (stably) by keys drawn one per index, in index order, from SplitMix64
    // started at `seed`: the same seed always gives the same order.
    [[nodiscard]] static std::vector<int> GetRandomDeckFromSeed(int seed, int count);

    // Makes the uniform draws repeatable (tests and benchmarks).
    static void SetUniformSeed(std::uint64_t seed);
};

}  // namespace Rummy
