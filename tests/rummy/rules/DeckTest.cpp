/*
 * Tests how cards move between the stock, the hands and the two piles of a CardTable, with no
 * scene involved. StartRound stacks the cards in the stock, Deal hands them out by the server's
 * message, and OnDealFinished opens play; tests that look at melds call the three in that order.
 * Takes, discards and declarations return a CardMove naming the holders, the indexes and whether
 * the card turned over, and the tests compare it with what the holders then contain. Bad deal
 * entries are skipped and logged while the rest of the deal goes on.
 */
#include <gtest/gtest.h>

#include <set>

#include "TestCards.h"
#include "platform/log/Log.h"
#include "rummy/rules/CardTable.h"
#include "rummy/rules/CardsExtensions.h"
#include "rummy/rules/GameData.h"
#include "rummy/rules/Randomizer.h"
#include "support/LogCapture.h"

namespace Rummy {
namespace {

using Testing::Codes;
using Testing::DescribeMelds;

// Lists the stock from bottom to top: the last code is the card that the next take draws.
std::vector<std::string> StockCodes(const Deck& deck) {
    std::vector<std::string> codes;
    for (const Card* card : deck.GetCardsFromZone()) codes.push_back(card->cardCode());
    return codes;
}

// Builds the server's deal from space-separated codes, keeping the players in the order given, so
// a test can put them in another order than the table's. A test that needs a bad entry spoils the
// finished message afterwards.
DealMessage MakeDeal(const std::vector<std::pair<std::string, std::string>>& players, const std::string& lastCard) {
    DealMessage deal;
    deal.lastCard = WireCard::FromCode(lastCard);
    for (const auto& [id, codes] : players) {
        DealPlayer player{id, {}};
        for (const auto& code : Testing::Split(codes)) player.cards.push_back(WireCard::FromCode(code));
        deal.players.push_back(std::move(player));
    }
    return deal;
}

TEST(SeededStock, SameSeedSameOrderAndTheStepGivesAnother) {
    CardTable first("me", "them");
    CardTable second("me", "them");
    first.deck.ResetState(777);  // a different previous order must not matter
    first.deck.ResetState(4242);
    second.deck.ResetState(4242);
    EXPECT_EQ(StockCodes(first.deck), StockCodes(second.deck));

    const std::vector<std::string> codes = StockCodes(first.deck);
    const std::set<std::string> distinct(codes.begin(), codes.end());
    EXPECT_EQ(distinct.size(), 52U);
    EXPECT_EQ(first.deck.GetFirstAvailableCard(), first.deck.cardsPool().back());  // the pool's last card on top
    // Cards in the stock lie face down, which is why a later move into the local hand counts as a
    // flip.
    for (const Card* card : first.deck.GetCardsFromZone()) EXPECT_TRUE(card->isReversed());
    EXPECT_EQ(first.deck.GetCardsCountText(), "52");

    GameData data(4242);
    // The step is 100000, so 4242 becomes 104242. Both sides can work out the next round's order
    // from the first seed alone.
    data.IncreaseSeed();
    EXPECT_EQ(data.gameRandomSeed, 104242);
    second.deck.ResetState(data.gameRandomSeed);
    EXPECT_NE(StockCodes(first.deck), StockCodes(second.deck));

    // A negative seed has to work as well, since stepping a large seed can wrap below zero, as the
    // next test shows.
    EXPECT_EQ(Randomizer::GetRandomDeckFromSeed(-5, 10), Randomizer::GetRandomDeckFromSeed(-5, 10));
    EXPECT_TRUE(Randomizer::GetRandomDeckFromSeed(1, 0).empty());
}

TEST(SeededStock, SeedsAndUniformDraws) {
    GameData near_max(2147483600);
    near_max.IncreaseSeed();  // wraps rather than overflowing
    // The sum is made in unsigned arithmetic, where wrapping is defined: 2147483600 + 100000 =
    // 2147583600, which as a 32-bit int is -2147383696. Adding two ints here would be undefined
    // behaviour.
    EXPECT_EQ(near_max.gameRandomSeed, static_cast<int>(2147483600U + 100000U));
    const GameData defaults;
    EXPECT_EQ(defaults.opponentID, "bot");
    EXPECT_TRUE(defaults.playerStarts);
    EXPECT_GE(defaults.gameRandomSeed, 0);

    for (int i = 0; i < 200; ++i) {
        const int seed = Randomizer::GetRandomSeed(2025, 3, 7);
        // The upper bound is the three arguments run together as digits, 2025 * 10000 + 3 * 100 +
        // 7 = 20250307, and is itself excluded.
        EXPECT_TRUE(seed >= 0 && seed < 20250307) << seed;
        const int draw = Randomizer::GetRandomNumber(3, 5);
        // The integer draw leaves out its upper end, so (3, 5) gives 3 or 4, while the float
        // overload below is allowed to return both ends. Equal ends give back that value in either
        // overload.
        EXPECT_TRUE(draw == 3 || draw == 4) << draw;
        const float real = Randomizer::GetRandomNumber(2.0F, 4.0F);
        EXPECT_TRUE(real >= 2.0F && real <= 4.0F) << real;
    }
    EXPECT_EQ(Randomizer::GetRandomNumber(5, 5), 5);
    EXPECT_EQ(Randomizer::GetRandomNumber(1.5F, 1.5F), 1.5F);
}

TEST(Deal, ThirteenCardsEachAlternatingThenTheDiscard) {
    CardTable table("me", "them");
    GameData data(11);
    table.StartRound(data);
    const std::string mine = "AC 2C 3C 5D 5H 5S 9H 0H JH KD 2S 7C QC";
    const std::string theirs = "4C 5C 6C 7D 8D 9D KC KH KS 3H 4S 6H 8S";
    // The opponent's entry comes first in the message; the deal still follows the table's player order.
    const DealResult result = table.Deal(MakeDeal({{"them", theirs}, {"me", mine}}, "QD"));

    ASSERT_TRUE(result.skippedEntries.empty());
    // Two hands of 13 and one discard make 27 moves, which leaves 52 - 27 = 25 cards in the stock.
    ASSERT_EQ(result.moves.size(), 27U);
    for (std::size_t i = 0; i < 26; ++i) {
        const CardMove& move = result.moves[i];
        EXPECT_EQ(move.from, &table.deck);
        // Even moves go to the local hand and odd ones to the opponent, and both fill position i /
        // 2: move 0 is the local seat's first card, move 1 the opponent's first, move 25 the
        // opponent's thirteenth.
        EXPECT_EQ(move.to, i % 2 == 0 ? static_cast<CardHolder*>(&table.playerHand) : &table.opponentHand);
        EXPECT_EQ(move.toIndex, i / 2);
        EXPECT_EQ(move.flipped, i % 2 == 0);  // the local hand shows its cards, the opponent's stay face down
    }
    EXPECT_EQ(result.moves[26].to, &table.discardPile);
    EXPECT_TRUE(result.moves[26].flipped);
    // The hand still has the server's order here. Melds are laid out later, so an animation can
    // follow the moves' indexes as they were dealt.
    EXPECT_EQ(Codes(table.playerHand.GetCardsFromZone()), mine);
    EXPECT_EQ(Codes(table.opponentHand.GetCardsFromZone()), theirs);
    EXPECT_EQ(Codes(table.discardPile.GetCardsFromZone()), "QD");
    EXPECT_EQ(table.deck.Count(), 25U);
    EXPECT_EQ(table.deck.GetCardsCountText(), "25");
    for (const Card* card : table.playerHand.GetCardsFromZone()) EXPECT_FALSE(card->isReversed());
    for (const Card* card : table.opponentHand.GetCardsFromZone()) EXPECT_TRUE(card->isReversed());
    EXPECT_FALSE(table.discardPile.GetFirstAvailableCard()->isReversed());

    table.OnDealFinished();
    // The melds are AC 2C 3C, the three fives and 9H 0H JH. KD, 2S, 7C and QC are left over: 10 +
    // 2 + 7 + 10 = 29.
    EXPECT_EQ(table.playerHand.deadwood().deadwoodPoints(), 29);
    EXPECT_EQ(table.opponentHand.sequencesList().size(), 3U);
    EXPECT_TRUE(table.playerHand.takesPointerInput());
    EXPECT_FALSE(table.opponentHand.takesPointerInput());

    // The next round puts every card back and restacks with the next seed.
    table.StartRound(data);
    // StartRound changes the GameData it is given. Two rounds have moved the seed on twice: 11,
    // 100011, 200011.
    EXPECT_EQ(data.gameRandomSeed, 200011);
    EXPECT_EQ(table.deck.Count(), 52U);
    EXPECT_TRUE(table.playerHand.IsEmpty() && table.opponentHand.IsEmpty() && table.discardPile.IsEmpty());
    for (const Card* card : table.pool.GetCards()) {
        EXPECT_TRUE(card->isReversed());
        // Cards outlive the round, so a meld pointer left on one would refer to a meld of the
        // finished round.
        EXPECT_EQ(card->inSequence(), nullptr);
        EXPECT_EQ(card->GetHolder(), &table.deck);
    }
    EXPECT_FALSE(table.playerHand.gameIsStarted());
}

TEST(Deal, BadEntriesAreSkippedAndLogged) {
    zt::test::LogCapture log;
    CardTable table("me", "them");
    GameData data(3);
    table.StartRound(data);
    DealMessage deal = MakeDeal({{"me", "AC 2C 3C 4C"}, {"them", "AC 9H 4S"}, {"stranger", "KS"}}, "9H");
    deal.players[0].cards[2] = WireCard{"ZZ", "ELEVEN", "HEARTS"};  // matches no card
    // The code still reads 4C, yet the entry is refused, because a card is matched by value and
    // suit and not by its code.
    deal.players[0].cards[3].suit = "STARS";                        // matches no card
    const DealResult result = table.Deal(deal);

    EXPECT_EQ(Codes(table.playerHand.GetCardsFromZone()), "AC 2C");
    EXPECT_EQ(Codes(table.opponentHand.GetCardsFromZone()), "9H 4S");  // AC was dealt already; no fourth card
    EXPECT_TRUE(table.discardPile.IsEmpty());                          // 9H was dealt already
    EXPECT_EQ(table.deck.Count(), 48U);
    // The five are the second AC, the ZZ entry, the STARS entry, the unknown player and the last
    // card. The four cards that were dealt, AC, 2C, 9H and 4S, leave 48 in the stock.
    EXPECT_EQ(result.skippedEntries.size(), 5U);
    EXPECT_EQ(log.lines.size(), 5U);
    EXPECT_NE(result.skippedEntries[0].find("already dealt"), std::string::npos) << result.skippedEntries[0];
    EXPECT_NE(result.skippedEntries[1].find("matches no card"), std::string::npos) << result.skippedEntries[1];
    EXPECT_NE(result.skippedEntries.back().find("lastCard"), std::string::npos);

    // A deal without the local player's entry deals nothing to that hand; an empty deal deals nothing at all.
    CardTable other("me", "them");
    other.StartRound(data);
    // Two cards for the opponent and the discard make three moves; the absent local entry does not
    // hold up the others.
    EXPECT_EQ(other.Deal(MakeDeal({{"them", "AC 2C"}}, "3C")).moves.size(), 3U);
    EXPECT_TRUE(other.playerHand.IsEmpty());
    EXPECT_EQ(other.Deal(DealMessage{}).moves.size(), 0U);
}

TEST(HolderMoves, TakesDiscardsAndTheFlip) {
    CardTable table("me", "them");
    GameData data(5);
    table.StartRound(data);
    table.Deal(MakeDeal({{"me", "3H 4H 9C"}, {"them", "KD KS QC"}}, "5H"));
    table.OnDealFinished();

    // A card taken from the discard pile enters before the melds and completes a run.
    table.discardPile.GetFirstAvailableCard()->DisableColorCard();
    // Taking the card also removes its greying, and it is no flip because both the pile and the
    // local hand show their faces.
    auto taken = table.discardPile.TakeCard(table.playerHand);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->card->cardCode(), "5H");
    EXPECT_FALSE(taken->card->cardIsDisabled());
    EXPECT_FALSE(taken->flipped);
    EXPECT_EQ(taken->from, &table.discardPile);
    EXPECT_EQ(Codes(table.playerHand.GetCardsFromZone()), "9C 3H 4H 5H");
    // The index is the place after the melds are laid out again: the unmatched 9C comes first,
    // then the run, so 5H ends at 3. A view that moved the card to its entry position would put it
    // in the wrong slot.
    EXPECT_EQ(taken->toIndex, 3U);
    EXPECT_EQ(table.playerHand.deadwood().deadwoodPoints(), 9);
    EXPECT_FALSE(table.discardPile.TakeCard(table.playerHand));  // empty pile: nothing taken

    // The fetched card goes on top of the stock, the others keep their order, and a stock take draws it.
    std::vector<std::string> before = StockCodes(table.deck);
    table.CardFetched(WireCard::FromCode("6H"));
    ASSERT_TRUE(table.deck.cachedCard);
    EXPECT_EQ(table.deck.GetFirstAvailableCard()->cardCode(), "6H");
    std::erase(before, "6H");
    std::vector<std::string> after = StockCodes(table.deck);
    // Drops the top card, 6H, so that the remaining order can be compared with the old order
    // without it.
    after.pop_back();
    EXPECT_EQ(after, before);
    auto drawn = table.deck.TakeCard(table.playerHand);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->card->cardCode(), "6H");
    EXPECT_TRUE(drawn->flipped);
    EXPECT_EQ(DescribeMelds(table.playerHand), "R[3H 4H 5H 6H]");
    // The server can name a card that has already left the stock; the call then reports failure
    // and must not pull the card back out of a hand.
    EXPECT_FALSE(table.deck.SetCardOnTop(WireCard::FromCode("6H")));  // no longer in the stock

    // A discard leaves the hand, which searches again; a drag back into the hand keeps the given index.
    auto discarded = table.DiscardFromHand(table.playerHand, "9C");
    ASSERT_TRUE(discarded);
    EXPECT_EQ(discarded->to, &table.discardPile);
    // 9C was the only unmatched card and lay before the run, hence index 0.
    EXPECT_EQ(discarded->fromIndex, 0U);
    EXPECT_EQ(table.playerHand.deadwood().deadwoodPoints(), 0);
    Card& three = *table.pool.FindByCode("3H");
    const CardMove dragged = table.playerHand.Receive(three, 3);
    EXPECT_EQ(dragged.from, &table.playerHand);
    // A card moved within its own hand has the same holder on both ends of the move and keeps its
    // face.
    EXPECT_FALSE(dragged.flipped);
    EXPECT_EQ(Codes(table.playerHand.GetCardsFromZone()), "3H 4H 5H 6H");  // the run is laid out again

    // The opponent's hand receives face down; a declaration leaves the card on the finish pile face up.
    auto opponentTake = table.deck.TakeCard(table.opponentHand);
    ASSERT_TRUE(opponentTake);
    EXPECT_TRUE(opponentTake->card->isReversed());
    // Flipped means that the face changed during the move, not that it is showing: from the
    // face-down stock to a face-down hand nothing turns.
    EXPECT_FALSE(opponentTake->flipped);
    const CardMove declared = table.Declare(three);
    EXPECT_EQ(declared.to, &table.finishPile);
    EXPECT_FALSE(three.isReversed());
    EXPECT_EQ(three.GetHolder(), &table.finishPile);
    EXPECT_EQ(table.playerHand.Count(), 3U);
}

TEST(HolderMoves, EmptyStockGivesNoCard) {
    CardTable table("me", "them");
    // A new table already has all 52 cards in its stock, even before StartRound. The loop ends
    // when a take returns nothing.
    while (table.deck.TakeCard(table.playerHand)) {
    }
    EXPECT_EQ(table.playerHand.Count(), 52U);
    // An empty stock shows no text at all rather than a zero.
    EXPECT_EQ(table.deck.GetCardsCountText(), "");
    EXPECT_FALSE(table.deck.TakeCard(table.playerHand));
    EXPECT_FALSE(CardsExtensions::TakeCard(table.deck, table.playerHand));
}

TEST(TableFaults, OpponentDiscardOfACardItNeverDrew) {
    zt::test::LogCapture log;
    CardTable table("me", "them");
    GameData data(9);
    table.StartRound(data);
    table.Deal(MakeDeal({{"me", "2C 3C"}, {"them", "KD KS"}}, "5H"));
    table.OnDealFinished();

    // The opponent drew from the stock on the server; this table never moved that card.
    auto move = table.DiscardFromHand(table.opponentHand, "7D");
    ASSERT_TRUE(move);
    EXPECT_EQ(move->from, &table.deck);
    EXPECT_EQ(move->to, &table.discardPile);
    EXPECT_TRUE(move->flipped);
    EXPECT_EQ(table.discardPile.GetFirstAvailableCard()->cardCode(), "7D");
    // The deal took five cards, 52 - 5 = 47, and the 7D makes it 46. The opponent's hand keeps its
    // two cards, since none of them was the one let go.
    EXPECT_EQ(table.deck.Count(), 46U);
    EXPECT_EQ(table.opponentHand.Count(), 2U);
    EXPECT_EQ(log.lines.size(), 1U);

    // A card the opponent does hold leaves its hand; a code naming no card moves nothing.
    ASSERT_TRUE(table.DiscardFromHand(table.opponentHand, "KD"));
    EXPECT_EQ(table.opponentHand.Count(), 1U);
    EXPECT_FALSE(table.DiscardFromHand(table.opponentHand, "1X"));
    EXPECT_FALSE(table.DiscardFromHand(table.opponentHand, ""));
    EXPECT_EQ(table.discardPile.Count(), 3U);
}

TEST(TableFaults, ShufflePileReturnsAllButTheTopUnderTheStock) {
    CardTable table("me", "them");
    GameData data(21);
    table.StartRound(data);
    table.Deal(MakeDeal({{"me", "2C"}, {"them", "KD"}}, "5H"));
    for (const char* code : {"6H", "7H", "8H"}) table.discardPile.Receive(*table.pool.FindByCode(code));
    // The pile is faded before the shuffle so that the loop below can show that returned cards are
    // not left greyed in the stock.
    table.discardPile.FadeDiscardCards(true);
    Card* stockTop = table.deck.GetFirstAvailableCard();

    const std::vector<CardMove> moves = table.ShufflePile("8H");
    ASSERT_EQ(moves.size(), 3U);
    EXPECT_EQ(Codes(table.discardPile.GetCardsFromZone()), "8H");
    EXPECT_EQ(table.deck.Count(), 49U);
    // The returned cards go in at the bottom, in pile order, so the next draw is the same as
    // before the shuffle.
    EXPECT_EQ(table.deck.GetFirstAvailableCard(), stockTop);
    const auto& stock = table.deck.GetCardsFromZone();
    EXPECT_EQ(Codes({stock[0], stock[1], stock[2]}), "5H 6H 7H");
    for (const CardMove& move : moves) {
        EXPECT_TRUE(move.card->isReversed());
        EXPECT_TRUE(move.flipped);
        EXPECT_FALSE(move.card->cardIsDisabled());
    }

    // The server's top card is the one that stays, even when this table has another card on top.
    table.discardPile.Receive(*table.pool.FindByCode("9H"));
    EXPECT_EQ(table.ShufflePile("8H").size(), 1U);
    EXPECT_EQ(Codes(table.discardPile.GetCardsFromZone()), "8H");
    EXPECT_EQ(table.ShufflePile("garbage").size(), 0U);  // one card: nothing to return
    table.discardPile.Receive(*table.pool.FindByCode("9H"));
    // With no card named, this table's own top card stays: 9H remains and 8H goes back.
    EXPECT_EQ(table.ShufflePile("").size(), 1U);
    EXPECT_EQ(Codes(table.discardPile.GetCardsFromZone()), "9H");
}

TEST(CardsExtensions, UniqueInsertsAndRemoval) {
    std::vector<std::string> list{"x", "y"};
    CardsExtensions::InsertUniqueValues(list, {"a", "x", "b"});
    // The new values go in front in their given order, and x, already present, keeps its place.
    // AddUniqueValues appends instead, and adds a repeated z only once.
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "x", "y"}));
    CardsExtensions::AddUniqueValues(list, {"y", "z", "z"});
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "x", "y", "z"}));
    std::vector<int> numbers{1, 2, 2, 3};
    CardsExtensions::RemoveCardsFromList(numbers, {2, 4});
    // Each listed value removes one occurrence, so a second 2 survives, and the 4 that is not
    // there is ignored.
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(CardsExtensions::GetRandomElementFromList(std::vector<int>{}));
    EXPECT_EQ(CardsExtensions::GetRandomElementFromList(std::vector<int>{7}), 7);
}

}  // namespace
}  // namespace Rummy
