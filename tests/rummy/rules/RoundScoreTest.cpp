/*
 * Checks how a finished round is scored and which texts describe it. The score cases turn card
 * codes into cards, sum the deadwood of both sides and pass the two sums with the win type to the
 * scoring. The text cases need no cards: they pin exact wording, and the inputs for which the text
 * must stay empty.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestCards.h"
#include "rummy/rules/CardPool.h"
#include "rummy/rules/Hand.h"
#include "rummy/rules/RoundScore.h"

namespace Rummy {
namespace {

TEST(RoundScore, Cases) {
    CardPool pool;
    const struct {
        const char* winnerDeadwood;
        const char* loserDeadwood;
        WinType winType;
        int totalScore;
    } cases[] = {
        {"4C 2D", "KS 9H 8C 4D", WinType::Gin, 50},  // 31 - 6 + 25
        {"", "KS 9H 8C 4D", WinType::Gin, 56},       // no deadwood: the loser's plus 25
        {"", "", WinType::Gin, 25},
        {"KS QS", "AC", WinType::Gin, 6},  // this table's view can favour the loser: 1 - 20 + 25
        {"4C 2D", "KS 9H 8C 4D", WinType::Knock, 25},
        {"KS QS", "AC", WinType::Undercut, 0},  // 1 - 20: never shown below zero
    };
    for (const auto& c : cases) {
        std::vector<Card*> winner;
        // Both lists hold pointers to cards found in the pool, so the pool is declared outside the
        // loop and outlives them.
        std::vector<Card*> loser;
        // An empty code list splits into no codes, so that side's vector stays empty and its
        // deadwood counts 0.
        for (const auto& code : Testing::Split(c.winnerDeadwood)) winner.push_back(&Testing::CardOf(pool, code));
        for (const auto& code : Testing::Split(c.loserDeadwood)) loser.push_back(&Testing::CardOf(pool, code));
        // The winner's sum goes first. Swapped, the first row would give 6 - 31 + 25 = 0 instead
        // of 50.
        EXPECT_EQ(RoundScore::CalculatePoints(RoundScore::SumPoints(winner), RoundScore::SumPoints(loser), c.winType),
                  c.totalScore)
            << c.winnerDeadwood << " / " << c.loserDeadwood;
    }
}

TEST(RoundScore, PrizeAndEndReasonTexts) {
    EXPECT_EQ(RoundScore::PrizeText(18), "Prize ₹18");
    // A fraction is written with two digits, so 17.5 becomes 17.50, while the whole 18 above gets
    // no decimals.
    EXPECT_EQ(RoundScore::PrizeText(17.5), "Prize ₹17.50");
    EXPECT_EQ(RoundScore::PrizeText(0.05), "Prize ₹0.05");
    // NaN compares false with every number, so a plain "not above zero" test would let it through;
    // 1e300 is positive and finite but still shows no prize.
    for (double none : {0.0, -4.0, 1e300, std::nan("")}) EXPECT_EQ(RoundScore::PrizeText(none), "");
    EXPECT_EQ(RoundScore::EndReasonText(EndReason::Declared), "");
    EXPECT_EQ(RoundScore::EndReasonText(EndReasonFromWire("turn_limit")), "Turn limit reached");
    // An end reason the client does not know must give an empty text, not an error or a wrong
    // reason.
    EXPECT_EQ(RoundScore::EndReasonText(EndReasonFromWire("something new")), "");
}

TEST(RoundScore, BonusMessageOnlyForAPositiveBonus) {
    EXPECT_EQ(RoundScore::BonusMessage(0), "");
    EXPECT_EQ(RoundScore::BonusMessage(-3), "");
    EXPECT_EQ(RoundScore::BonusMessage(15), "Round bonus  +15 score");
}

}  // namespace
}  // namespace Rummy
