/*
 * Draws from a real random source, which can only be checked by range and coverage, and from a
 * scripted one, whose results and recorded bounds can be checked exactly.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/random/ScriptedRandom.h"
#include "platform/random/SodiumRandom.h"

namespace zt {
namespace {

TEST(SodiumRandom, StaysBelowTheBoundAndReachesEveryValue) {
    SodiumRandom random;
    std::array<int, 6> seen{};
    // A given value stays unseen with chance (5/6)^3000, so a zero count points to a broken range,
    // not bad luck.
    for (int i = 0; i < 3000; ++i) {
        const std::uint32_t value = random.Uniform(6);
        ASSERT_LT(value, 6u);
        ++seen[value];
    }
    for (int count : seen) EXPECT_GT(count, 0);
    EXPECT_EQ(random.Uniform(0), 0u);
    EXPECT_EQ(random.Uniform(1), 0u);
}

TEST(ScriptedRandom, ReplaysTheScriptModuloTheBoundAndRecordsBounds) {
    ScriptedRandom random({7, 2});
    EXPECT_EQ(random.Uniform(6), 1u);  // 7 mod 6
    EXPECT_EQ(random.Uniform(6), 2u);
    EXPECT_EQ(random.Uniform(5), 2u);  // cycles back to 7
    EXPECT_EQ(random.Bounds(), (std::vector<std::uint32_t>{6, 6, 5}));

    ScriptedRandom empty;
    EXPECT_EQ(empty.Uniform(10), 0u);
}

}  // namespace
}  // namespace zt
