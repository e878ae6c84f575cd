/*
 * Uniform draws share one lazily created generator, so each draw moves the state the next one
 * reads, and reseeding affects float, integer, yes/no and game-seed draws alike. The yes/no and
 * game-seed draws are built on the integer one. The deck order stays outside that state and
 * depends on its seed and count alone.
 */
#include "rummy/rules/Randomizer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <ctime>
#include <numeric>
#include <random>

namespace Rummy {

namespace {

std::mt19937_64& UniformGenerator() {
    static std::mt19937_64 generator{[] {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device();
    }()};
    return generator;
}

// SplitMix64 (Steele, Lea, Flood): a fixed, portable sequence per seed.
class SplitMix64 {
  public:
    explicit SplitMix64(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

  private:
    std::uint64_t state_;
};

}  // namespace

float Randomizer::GetRandomNumber(float min, float max) {
    if (max < min) std::swap(min, max);
    // The negated test also returns here when either bound is NaN.
    if (!(max > min)) return min;
    // The distribution leaves out its upper bound, so the bound moves one float up to make max
    // reachable; the clamp below catches a result rounded past it.
    std::uniform_real_distribution<float> distribution(min, std::nextafter(max, FLT_MAX));
    return std::min(distribution(UniformGenerator()), max);
}

int Randomizer::GetRandomNumber(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> distribution(min, max - 1);
    return distribution(UniformGenerator());
}

bool Randomizer::GetRandomDecision() {
    return GetRandomNumber(0, 2) == 0;
}

int Randomizer::GetRandomSeed() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return GetRandomSeed(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

int Randomizer::GetRandomSeed(int year, int month, int day) {
    return GetRandomNumber(0, year * 10000 + month * 100 + day);
}

std::vector<int> Randomizer::GetRandomDeckFromSeed(int seed, int count) {
    if (count <= 0) return {};
    // Going through 32 bits stops sign extension: seed -1 starts at 4294967295.
    SplitMix64 generator{static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed))};
    std::vector<std::uint64_t> keys(static_cast<std::size_t>(count));
    for (auto& key : keys) key = generator.Next();
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    // Sorts indices, not keys: keys 9, 3, 5 give 1, 2, 0.
    std::stable_sort(order.begin(), order.end(), [&](int left, int right) {
        return keys[static_cast<std::size_t>(left)] < keys[static_cast<std::size_t>(right)];
    });
    return order;
}

void Randomizer::SetUniformSeed(std::uint64_t seed) {
    UniformGenerator().seed(seed);
}

}  // namespace Rummy
