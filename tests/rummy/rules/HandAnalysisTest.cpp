/*
 * Deals small hands by card code and checks which runs and sets the hand finds, what the leftover
 * cards score and how the row is laid out. A table of whole hands covers the search itself, and
 * the later tests cover the two greedy orders, sorting and its button, locking, and the face-down
 * bot hand. Every test builds a CardPool before its hand, because the hand works on cards that the
 * pool hands out by pointer. Receiving cards does not start a search; unlocking the hand does.
 */
#include <gtest/gtest.h>

#include "TestCards.h"
#include "rummy/rules/BotHand.h"
#include "rummy/rules/CardPool.h"
#include "rummy/rules/CardsExtensions.h"
#include "rummy/rules/CardsSequence.h"
#include "rummy/rules/Hand.h"
#include "rummy/rules/SortingBtn.h"
#include "rummy/rules/TableConstants.h"

namespace Rummy {
namespace {

using Testing::Codes;
using Testing::DescribeMelds;
using Testing::FillAndStart;

// A code is rank then suit, with 0 for ten, and codes are separated by single spaces.
struct AnalysisCase {
    const char* name;
    const char* cards;
    const char* melds;  // finding order; see DescribeMelds
    // Points of the unmelded cards: ace one, court cards ten. QS KS AS melds nothing and scores 10
    // + 10 + 1 = 21.
    int deadwood;
};

// Both greedy orders, the tie rule, meld order and deadwood, on whole hands.
const AnalysisCase kAnalysisCases[] = {
    {"sets first wins over a smaller run", "5H 6H 7H 7S 7D", "S[7D 7H 7S]", 11},
    {"sets first melds the set and the rest of the run", "4H 5H 6H 7H 7S 7D", "S[7D 7H 7S] R[4H 5H 6H]", 0},
    {"a tie goes to runs first", "3C 4C 5C KD KH KS", "R[3C 4C 5C] S[KD KH KS]", 0},
    {"two runs of one suit", "3C 4C 5C 7C 8C 9C", "R[3C 4C 5C] R[7C 8C 9C]", 0},
    {"one long run", "3C 4C 5C 6C 7C 8C", "R[3C 4C 5C 6C 7C 8C]", 0},
    {"no wrap from king to ace", "QS KS AS", "", 21},
    {"the ace is low", "AS 2S 3S", "R[AS 2S 3S]", 0},
    {"four of a rank are one set", "9C 9D 9H 9S", "S[9C 9D 9H 9S]", 0},
    {"two cards are no meld", "9C 9D 4S 5S", "", 27},
    {"a shared card goes to the richer set", "7H 8H 9H 9S 9D", "S[9D 9H 9S]", 15},
    {"a shared card goes to the richer run", "8H 9H 0H 8S 8D", "R[8H 9H 0H]", 16},
    {"sets first splits a long run around the set", "8H 9H 0H JH 8S 8D", "S[8D 8H 8S] R[9H 0H JH]", 0},
    {"an empty hand", "", "", 0},
    {"suits never mix in a run", "3H 4S 5H 6S 7H", "", 25},
    {"a whole suit is one run", "AS 2S 3S 4S 5S 6S 7S 8S 9S 0S JS QS KS", "R[AS 2S 3S 4S 5S 6S 7S 8S 9S 0S JS QS KS]",
     0},
    {"thirteen cards, mixed", "AC 2C 3C 5D 5H 5S 9H 0H JH KD 2S 7C QC", "R[AC 2C 3C] R[9H 0H JH] S[5D 5H 5S]", 29},
    {"fourteen cards, four melds", "2C 3C 4C 6D 7D 8D 9H 0H JH KC KD KS 5S 5H",
     "R[2C 3C 4C] R[6D 7D 8D] R[9H 0H JH] S[KC KD KS]", 10},
};

// The score is read in three places (points, GetDeadwoodScore and the label text), so a path that
// is not refreshed after the search shows up here.
TEST(HandAnalysis, TableOfHands) {
    for (const auto& c : kAnalysisCases) {
        SCOPED_TRACE(c.name);
        CardPool pool;
        Hand hand("me");
        FillAndStart(hand, pool, c.cards);
        EXPECT_EQ(DescribeMelds(hand), c.melds);
        EXPECT_EQ(hand.deadwood().deadwoodPoints(), c.deadwood);
        EXPECT_EQ(hand.GetDeadwoodScore(), c.deadwood);
        EXPECT_EQ(hand.deadwood().deadwoodStatusTxt(), "SCORE: " + std::to_string(c.deadwood));
        EXPECT_EQ(hand.Count(), Testing::Split(c.cards).size());

        // Stripes carry the finding order's colour slots; unmelded cards show none.
        const auto& melds = hand.sequencesList();
        // Cards point back at their meld, so both directions must agree. The slot is the meld's
        // index modulo the number of colours, so colours repeat once there are more melds than
        // slots.
        for (std::size_t i = 0; i < melds.size(); ++i) {
            for (const Card* card : melds[i]->cardsInSequence()) {
                EXPECT_EQ(card->inSequence(), melds[i].get()) << card->cardCode();
                EXPECT_EQ(card->GetSequenceIndicator(), static_cast<int>(i % TableConstants::MELD_COLOR_COUNT))
                    << card->cardCode();
            }
        }
        for (const Card* card : hand.GetNotSequencedCards()) {
            EXPECT_EQ(card->inSequence(), nullptr) << card->cardCode();
            EXPECT_FALSE(card->GetSequenceIndicator()) << card->cardCode();
        }
        // Sorted by value with melds on the right: the unmelded cards by rank, then the melds in finding order.
        std::string expectedRow = Codes(CardsExtensions::SortCardsByValue(hand.GetNotSequencedCards()));
        for (const auto& meld : melds) {
            // The separator is skipped while the row is empty; a fully melded hand such as AS 2S
            // 3S would otherwise start with a stray space.
            expectedRow += (expectedRow.empty() ? "" : " ") + Codes(meld->cardsInSequence());
        }
        EXPECT_EQ(Codes(hand.GetCardsFromZone()), expectedRow);
    }
}

// Each search returns the points it melded, not the deadwood: the run gives 5 + 6 + 7 = 18, the
// three sevens give 21. The hand totals 32, so the richer order leaves the 11 that the table above
// expects for these cards.
TEST(HandAnalysis, EachGreedyOrderReportsItsOwnScore) {
    CardPool pool;
    Hand hand("me");
    FillAndStart(hand, pool, "5H 6H 7H 7S 7D");
    // One copy of the cards feeds both searches, so they start from the same input. The second
    // search replaces the melds of the first.
    const std::vector<Card*> cards = hand.GetCardsFromZone();
    EXPECT_EQ(hand.FindSequencesByColorFirst(cards), 18);
    EXPECT_EQ(DescribeMelds(hand), "R[5H 6H 7H]");
    EXPECT_EQ(hand.FindSequencesByValueFirst(cards), 21);
    EXPECT_EQ(DescribeMelds(hand), "S[7D 7H 7S]");
    EXPECT_EQ(pool.FindByCode("5H")->inSequence(), nullptr);  // the discarded run left no mark
}

TEST(HandAnalysis, LayoutSortsAndLabel) {
    CardPool pool;
    Hand hand("me");
    FillAndStart(hand, pool, "KC 5S 2D 7S 9H 6S");

    // By value, melds on the right: unmelded by rank, then the run.
    EXPECT_EQ(Codes(hand.GetCardsFromZone()), "2D 9H KC 5S 6S 7S");
    EXPECT_EQ(hand.deadwood().deadwoodStatusTxt(), "SCORE: 21");
    // This list runs from the highest rank down, the opposite of the row, so it must not be taken
    // for the display order.
    EXPECT_EQ(Codes(hand.GetNotSequencedCards()), "KC 9H 2D");
    EXPECT_EQ(Codes(hand.GetSequencedCards()), "5S 6S 7S");
    // The three unmelded cards take indexes 0 to 2, so 3 is the index of the first melded card.
    EXPECT_EQ(hand.GetLastAvailableBeforeSequencesPosition(), 3U);

    SortingBtn button(hand);
    EXPECT_EQ(button.GetLabel(), "7777");
    button.OnPress();
    EXPECT_EQ(hand.sortingMethod(), SortingMethod::Colors);
    EXPECT_EQ(button.GetLabel(), "A234");
    // Sorting by colour puts clubs before diamonds before hearts, whatever the rank; the run stays
    // on the right.
    EXPECT_EQ(Codes(hand.GetCardsFromZone()), "KC 2D 9H 5S 6S 7S");
    button.OnPress();
    EXPECT_EQ(button.GetLabel(), "7777");
    EXPECT_EQ(Codes(hand.GetCardsFromZone()), "2D 9H KC 5S 6S 7S");

    // Melds on the left come first in the row, and new cards enter at the last melded card's index.
    hand.SetSequenceHorizontalPosition(HorizontalPosition::Left);
    hand.AutomaticFindSequences();
    EXPECT_EQ(Codes(hand.GetCardsFromZone()), "5S 6S 7S 2D 9H KC");
    EXPECT_EQ(hand.GetLastAvailableBeforeSequencesPosition(), 2U);
}

// Either greedy order melds the run (12) and the kings (30), which makes the tie. What is left, 9H
// and 2S, scores 11 under both sortings.
TEST(HandAnalysis, SortByValuePutsSetsFirstAndByColorRunsFirst) {
    CardPool pool;
    Hand hand("me");
    FillAndStart(hand, pool, "3C 4C 5C KD KH KS 9H 2S");
    // The finder's order (runs first on this tie) decides the final layout.
    EXPECT_EQ(DescribeMelds(hand), "R[3C 4C 5C] S[KD KH KS]");
    // Five characters are two codes and the space between them, so only the unmelded part is
    // compared.
    EXPECT_EQ(Codes(hand.GetCardsFromZone()).substr(0, 5), "2S 9H");
    hand.ChangeSortingType(SortingMethod::Colors);
    EXPECT_EQ(Codes(hand.GetCardsFromZone()).substr(0, 5), "9H 2S");
    EXPECT_EQ(hand.deadwood().deadwoodPoints(), 11);
}

TEST(HandAnalysis, NothingIsSearchedBeforeTheGameStartsOrAfterItEnds) {
    CardPool pool;
    Hand hand("me");
    // Cards are received directly, without FillAndStart, so that the hand can be looked at while
    // it is still locked.
    for (const char* code : {"KC", "3H", "4H", "5H"}) hand.Receive(*pool.FindByCode(code));
    EXPECT_TRUE(hand.sequencesList().empty());
    EXPECT_EQ(Codes(hand.GetCardsFromZone()), "KC 3H 4H 5H");  // dealt in order, unsorted
    EXPECT_FALSE(hand.takesPointerInput());
    hand.UnlockHand();
    EXPECT_TRUE(hand.takesPointerInput());
    EXPECT_EQ(DescribeMelds(hand), "R[3H 4H 5H]");
    hand.LockHand();
    // 6H would extend the run to four cards, so an unchanged run proves that no search took place.
    hand.Receive(*pool.FindByCode("6H"));
    EXPECT_EQ(DescribeMelds(hand), "R[3H 4H 5H]");  // locked: the new card is not searched
    // A reset has to clear the meld list, the marks on the pool's cards and the score together; a
    // mark left behind would point to a meld that the hand has dropped.
    hand.ResetState();
    EXPECT_TRUE(hand.sequencesList().empty());
    EXPECT_EQ(pool.FindByCode("3H")->inSequence(), nullptr);
    EXPECT_EQ(hand.deadwood().deadwoodPoints(), 0);
}

// Starting a bot hand runs the search as for a player's hand, but pointer input stays off and the
// cards stay reversed.
TEST(HandAnalysis, BotHandSearchesFaceDownAndStaysLocked) {
    CardPool pool;
    BotHand bot("them");
    FillAndStart(bot, pool, "9C 9D 9H 2S");
    EXPECT_FALSE(bot.takesPointerInput());
    EXPECT_EQ(DescribeMelds(bot), "S[9C 9D 9H]");
    for (const Card* card : bot.GetCardsFromZone()) EXPECT_TRUE(card->isReversed());
    // Four cards fill slots 0 to 3, melded or not.
    EXPECT_EQ(bot.GetNextAvailableSlot(), 4U);
}

}  // namespace
}  // namespace Rummy
