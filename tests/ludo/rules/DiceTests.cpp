/*
 * Checks the two sources of dice values with scripted random numbers, so that the results can be
 * worked out by hand. DiceRules draws from a table chosen by the odds and consults its record of
 * past rolls to prevent a third equal value; the caller records each roll itself. DiceDrawer is
 * filled and shuffled once, then read in order through a position that the caller advances.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "ludo/rules/DiceDrawer.h"
#include "ludo/rules/DiceRules.h"
#include "platform/random/ScriptedRandom.h"

namespace zt::ludo {
namespace {

// A long fixed script of well-spread numbers, the same on every run.
ScriptedRandom SpreadScript(std::size_t count) {
    // The C++ standard fixes the output of mt19937 for a given seed, so this script is the same
    // with any standard library.
    std::mt19937 engine(20240611u);
    std::vector<std::uint32_t> values(count);
    for (auto& v : values) v = static_cast<std::uint32_t>(engine());
    return ScriptedRandom(std::move(values));
}

TEST(DiceRules, OddsTables) {
    const auto standard = DiceRules::GetOdds(DiceOdds::Standard);
    const auto preOpening = DiceRules::GetOdds(DiceOdds::PreOpening);
    const auto nearClosing = DiceRules::GetOdds(DiceOdds::NearClosing);
    EXPECT_EQ(std::vector<int>(standard.begin(), standard.end()), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(std::vector<int>(preOpening.begin(), preOpening.end()), (std::vector<int>{5, 6}));
    EXPECT_EQ(std::vector<int>(nearClosing.begin(), nearClosing.end()), (std::vector<int>{1, 2, 3}));
}

TEST(DiceRules, DrawsCoverTheirTableEvenlyAndNeverShowAValueThreeTimesRunning) {
    struct Case {
        DiceOdds odds;
        std::vector<int> values;
    };
    const Case cases[] = {
        {DiceOdds::Standard, {1, 2, 3, 4, 5, 6}},
        {DiceOdds::PreOpening, {5, 6}},
        {DiceOdds::NearClosing, {1, 2, 3}},
    };
    // Enough draws for a tight tolerance: Standard expects 2000 of each value, give or take 160,
    // and PreOpening 6000, give or take 480.
    constexpr int kDraws = 12000;
    for (const Case& c : cases) {
        ScriptedRandom random = SpreadScript(kDraws);
        DiceRules dice;
        std::map<int, int> counts;
        for (int i = 0; i < kDraws; ++i) {
            const int value = dice.GetDiceRollValue(c.odds, random);
            // Drawing does not store the value. Without this call the history would stay empty and
            // the ban on a third repeat would have nothing to work from.
            dice.Record(value);
            ++counts[value];
        }
        ASSERT_EQ(counts.size(), c.values.size());
        const double expected = static_cast<double>(kDraws) / c.values.size();
        for (int v : c.values) {
            ASSERT_TRUE(counts.count(v)) << v;
            // The ban on a third repeat evens the counts out a little; a skewed table would be far outside this.
            EXPECT_NEAR(counts[v], expected, expected * 0.08) << "value " << v;
        }
        for (std::size_t i = 2; i < dice.diceRollVals.size(); ++i) {
            const auto& r = dice.diceRollVals;
            ASSERT_FALSE(r[i] == r[i - 1] && r[i] == r[i - 2]) << "three in a row at " << i;
        }
    }
}

TEST(DiceRules, AfterTwoEqualValuesTheThirdDiffersEvenIfTheSourceInsists) {
    // A source that always answers 0 or 1 would repeat the first entries for ever.
    ScriptedRandom zeros({0});
    DiceRules dice;
    dice.Record(5);
    dice.Record(5);
    // With 5 banned, {5, 6} shrinks to {6}, so the answer 0 picks 6.
    EXPECT_EQ(dice.GetDiceRollValue(DiceOdds::PreOpening, zeros), 6);
    dice.diceRollVals = {6, 6};
    ScriptedRandom ones({1});
    EXPECT_EQ(dice.GetDiceRollValue(DiceOdds::PreOpening, ones), 5);
    // A repeat of two is still allowed.
    dice.diceRollVals = {3, 6};
    // The last two values differ, so the whole table {5, 6} is in use and entry 1 is 6.
    EXPECT_EQ(dice.GetDiceRollValue(DiceOdds::PreOpening, ones), 6);
    // The banned value is taken out of the table, the others stay equally likely.
    dice.diceRollVals = {2, 2};
    ScriptedRandom script({0, 1});
    // Without 2 the table is {1, 3}: answer 0 gives 1 and answer 1 gives 3. Nothing is recorded
    // between the draws, so the ban still holds for the second and both ask for a number below 2.
    EXPECT_EQ(dice.GetDiceRollValue(DiceOdds::NearClosing, script), 1);
    EXPECT_EQ(dice.GetDiceRollValue(DiceOdds::NearClosing, script), 3);
    EXPECT_EQ(script.Bounds(), (std::vector<std::uint32_t>{2, 2}));
}

TEST(DiceDrawer, HoldsSixOfEachOneToFiveShuffledAndUsedInOrder) {
    ScriptedRandom random = SpreadScript(64);
    DiceDrawer drawer;
    drawer.GenerateNumbers(random);
    std::vector<int> sorted = drawer.Values();
    ASSERT_EQ(sorted.size(), 30u);
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected;
    for (int v = 1; v <= 5; ++v) expected.insert(expected.end(), 6, v);
    EXPECT_EQ(sorted, expected);
    // Fisher-Yates: one draw per position, bounds 30 down to 2.
    std::vector<std::uint32_t> bounds;
    for (std::uint32_t b = 30; b >= 2; --b) bounds.push_back(b);
    EXPECT_EQ(random.Bounds(), bounds);

    const std::vector<int> values = drawer.Values();
    // The three rows hold ten values each: at i = 10 there are 20 moves left and the row is 1; at
    // i = 29 one move is left in row 2.
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(drawer.GetCurrentValue(), values[i]);
        EXPECT_EQ(drawer.GetRemainingMoves(), 30 - i);
        EXPECT_EQ(drawer.CurrentRow(), i / 10);
        drawer.MarkNextActive();
    }
    EXPECT_FALSE(drawer.GetCurrentValue());
    EXPECT_EQ(drawer.GetRemainingMoves(), 0);
    // Advancing a used-up drawer must leave the position at 30 and not run past the end.
    drawer.MarkNextActive();
    EXPECT_EQ(drawer.currentMove, 30);
}

TEST(DiceDrawer, ShuffleDependsOnTheSource) {
    ScriptedRandom zeros({0});
    DiceDrawer a;
    a.GenerateNumbers(zeros);
    ScriptedRandom spread = SpreadScript(64);
    DiceDrawer b;
    b.GenerateNumbers(spread);
    EXPECT_NE(a.Values(), b.Values());
}

}  // namespace
}  // namespace zt::ludo
