/*
 * Scores rounds from a table of deadwood and win types, building real cards from codes so that
 * card values and the score formula are tested together, and checks when a bonus text appears.
 */
#include <gtest/gtest.h>

#include "TestCards.h"
#include "rummy/rules/CardPool.h"
#include "rummy/rules/RoundScore.h"

namespace Rummy {
namespace {

TEST(RoundScore, Cases) {
    CardPool pool;
    const struct {
        const char* winnerDeadwood;
        const char* loserDeadwood;
        // The same deadwood appears under two win types: 31 - 6 gives 25 for Knock, and Gin adds
        // 25 more for 50.
        WinType winType;
        int totalScore;
    } cases[] = {
        {"4C 2D", "KS 9H 8C 4D", WinType::Gin, 50},  // 31 - 6 + 25
        {"", "KS 9H 8C 4D", WinType::Gin, 56},       // no deadwood: the loser's plus 25
        {"", "", WinType::Gin, 25},
        {"KS QS", "AC", WinType::Gin, 6},  // this table's view can favour the loser: 1 - 20 + 25
        {"4C 2D", "KS 9H 8C 4D", WinType::Knock, 25},
        {"KS QS", "AC", WinType::Undercut, -19},
    };
    for (const auto& c : cases) {
        std::vector<Card*> winner;
        std::vector<Card*> loser;
        // An unknown code records a test failure and yields the pool's first card, so the loop
        // still runs on.
        for (const auto& code : Testing::Split(c.winnerDeadwood)) winner.push_back(&Testing::CardOf(pool, code));
        for (const auto& code : Testing::Split(c.loserDeadwood)) loser.push_back(&Testing::CardOf(pool, code));
        EXPECT_EQ(RoundScore::CalculatePoints(RoundScore::SumPoints(winner), RoundScore::SumPoints(loser), c.winType),
                  c.totalScore)
            << c.winnerDeadwood << " / " << c.loserDeadwood;
    }
}

TEST(RoundScore, BonusMessageOnlyForAPositiveBonus) {
    EXPECT_EQ(RoundScore::BonusMessage(0), "");
    // Zero and negative bonuses both give an empty text, so no "+-3" can be shown.
    EXPECT_EQ(RoundScore::BonusMessage(-3), "");
    EXPECT_EQ(RoundScore::BonusMessage(15), "Round bonus  +15 score");
}

}  // namespace
}  // namespace Rummy
