// The table's drawing of a hand: the local row's x positions and the round-end rows with their gaps.
#include <gtest/gtest.h>

#include "TestCards.h"
#include "platform/art/Theme.h"
#include "rummy/CardView.h"
#include "rummy/CardsAreaLayout.h"
#include "rummy/TableView.h"
#include "rummy/rules/CardPool.h"
#include "rummy/rules/Hand.h"
#include "rummy/rules/RoundScore.h"

namespace Rummy {
namespace {

TEST(HandRowLayout, UnmeldedHalfACardApartEachMeldACardAndAGapOn) {
    CardPool pool;
    Hand hand("me");
    Testing::FillAndStart(hand, pool, "KC 5S 2D 7S 9H 6S");
    // 2D 9H KC, then the run 5S 6S 7S: 150 apart, 340 before the meld, the row centred.
    EXPECT_EQ(TableView::HandRowPositions(hand), (std::vector<float>{-470, -320, -170, 170, 320, 470}));
    Hand empty("me");
    EXPECT_TRUE(TableView::HandRowPositions(empty).empty());
}

TEST(CardsAreaLayout, RoundEndRowsGapOnlyBetweenMelds) {
    CardPool pool;
    Hand hand("me");
    Testing::FillAndStart(hand, pool, "3C 4C 5C 7D 8D 9D KH KS KC 2S 6H");
    hand.LockHand();  // the game is over: the cards keep their melds while they fly to the areas

    const auto meldRow = CardsAreaLayout::LayoutRow(hand.GetSequencedCards(), 60.0F);
    ASSERT_EQ(meldRow.size(), 11U);  // nine cards, two gaps
    std::vector<float> x;
    std::string pattern;
    for (const auto& slot : meldRow) {
        pattern += slot.card ? "c" : "_";
        x.push_back(slot.x);
    }
    EXPECT_EQ(pattern, "ccc_ccc_ccc");
    // 150 + 200 per slot; each gap then shifts the rest by its width minus a card's (60 - 300).
    EXPECT_EQ(x, (std::vector<float>{150, 350, 550, 750, 710, 910, 1110, 1310, 1270, 1470, 1670}));

    const auto deadwoodRow = CardsAreaLayout::LayoutRow(hand.GetNotSequencedCards(), 60.0F, 0.5F);
    ASSERT_EQ(deadwoodRow.size(), 2U);
    EXPECT_EQ(deadwoodRow[0].card->cardCode(), "6H");  // highest rank first
    EXPECT_FLOAT_EQ(deadwoodRow[1].x, 175.0F);
    EXPECT_EQ(RoundScore::SumPoints(hand.GetNotSequencedCards()), 8);
}

TEST(CardView, TheStripeTakesItsMeldsColourAndGreysWithTheCard) {
    CardPool pool;
    Card& card = *pool.FindByCode("QH");
    EXPECT_EQ(CardView::StripeColor(card), zt::Color::Clear());
    const auto& stripes = zt::Theme::CardTable::MeldStripes;
    card.SetSequenceIndicator(1);
    EXPECT_EQ(CardView::StripeColor(card), stripes[1]);
    card.DisableColorCard();
    const zt::Color grey = zt::Theme::CardTable::CardDisabled;
    EXPECT_EQ(CardView::StripeColor(card),
              (zt::Color{stripes[1].r * grey.r, stripes[1].g * grey.g, stripes[1].b * grey.b, 1}));
    card.NormalColorCard();
    EXPECT_EQ(CardView::StripeColor(card), stripes[1]);
}

}  // namespace
}  // namespace Rummy
