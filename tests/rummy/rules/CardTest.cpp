/*
 * Checks the card rules that talking to the server depends on: two-character codes parse and
 * format both ways, a code expands to the server's value and suit words, and a card recognises
 * those words again. Each test builds its own CardPool and uses its 52 cards as the reference for
 * lookups by code or by suit and value. The last test covers points, image paths and the greyed
 * and striped state, which stay on the card between calls.
 */
#include <gtest/gtest.h>

#include <set>

#include "rummy/rules/Card.h"
#include "rummy/rules/CardPool.h"
#include "rummy/rules/WireCard.h"

namespace Rummy {
namespace {

TEST(Card, CodeRoundTripForAll52AndServerWords) {
    CardPool pool;
    std::set<std::string> codes;
    for (const Card* card : pool.GetCards()) {
        const auto parsed = Card::ParseCardCode(card->cardCode());
        ASSERT_TRUE(parsed) << card->cardCode();
        EXPECT_EQ(parsed->color, card->cardColor());
        EXPECT_EQ(parsed->value, card->cardValue());
        EXPECT_EQ(Card::FormatCardCode(parsed->color, parsed->value), card->cardCode());
        EXPECT_EQ(pool.FindByCode(card->cardCode()), card);
        // The record the server writes for this card matches it and no other card.
        const WireCard wire = WireCard::FromCode(card->cardCode());
        // Compares every pair, 52 x 52 = 2704 checks, because a match that is too loose would
        // still pass if each card were tried only against its own record.
        for (const Card* other : pool.GetCards()) EXPECT_EQ(other->Matches(wire), other == card) << wire.code;
        codes.insert(card->cardCode());
    }
    // The set drops duplicates, so 52 entries mean that no two cards share a code.
    EXPECT_EQ(codes.size(), 52U);
    // Ten is written as 0 to keep the code at two characters, while its wire value is the number:
    // 0H becomes "10" and "HEARTS".
    EXPECT_EQ(Card::FormatCardCode(CardColor::hearts, CardValue::Ten), "0H");
    EXPECT_EQ(Card::FormatCardCode(CardColor::spades, CardValue::King), "KS");
    EXPECT_EQ(Card::FormatCardCode(CardColor::clubs, CardValue::Ace), "AC");
    const WireCard ten = WireCard::FromCode("0H");
    EXPECT_EQ(ten.value, "10");
    EXPECT_EQ(ten.suit, "HEARTS");
    EXPECT_EQ(WireCard::FromCode("QD").value, "QUEEN");
}

TEST(Card, MalformedCodesAreRejected) {
    CardPool pool;
    // Several entries have the right length and fail only on their characters: 1H is neither an
    // ace (A) nor a ten (0), 0h and as have the wrong case, and HK has suit and value swapped.
    for (const char* code : {"", "A", "10H", "1H", "0X", "ZH", "0h", "as", "KSX", " KS", "K S", "\xff\x01", "HK"}) {
        EXPECT_FALSE(Card::ParseCardCode(code)) << '"' << code << '"';
        EXPECT_EQ(pool.FindByCode(code), nullptr) << '"' << code << '"';
        const WireCard wire = WireCard::FromCode(code);
        // A bad code still yields a record, but with value and suit empty, and the next test shows
        // that a record lacking either one matches no card.
        EXPECT_TRUE(wire.value.empty() && wire.suit.empty()) << '"' << code << '"';
    }
}

TEST(Card, MatchesTheServersValueAndSuitWords) {
    CardPool pool;
    const Card& kingOfHearts = *pool.Find(CardColor::hearts, CardValue::King);
    const Card& tenOfClubs = *pool.Find(CardColor::clubs, CardValue::Ten);
    struct Case {
        const Card* card;
        WireCard data;
        bool matches;
    };
    // The code is left empty, so value and suit alone decide. Words match in any case and the
    // number works too (13 for KING), but code letters do not: K and 0 fail. The eleven-digit
    // value does not fit a 32-bit int and has to end as a plain mismatch.
    const Case cases[] = {
        {&kingOfHearts, {"", "KING", "HEARTS"}, true},   {&kingOfHearts, {"", "king", "hearts"}, true},
        {&kingOfHearts, {"", "13", "Hearts"}, true},     {&kingOfHearts, {"", "King", "SPADES"}, false},
        {&kingOfHearts, {"", "QUEEN", "HEARTS"}, false}, {&kingOfHearts, {"", "K", "HEARTS"}, false},
        {&kingOfHearts, {"", "", "HEARTS"}, false},      {&kingOfHearts, {"", "KING", ""}, false},
        {&kingOfHearts, {"", "13 ", "HEARTS"}, false},   {&kingOfHearts, {"", "KING", "HEART"}, false},
        {&tenOfClubs, {"", "10", "CLUBS"}, true},        {&tenOfClubs, {"", "TEN", "clubs"}, true},
        {&tenOfClubs, {"", "0", "CLUBS"}, false},        {&tenOfClubs, {"", "99999999999", "CLUBS"}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.card->Matches(c.data), c.matches)
            << c.card->cardCode() << " vs " << c.data.value << "/" << c.data.suit;
    }
}

TEST(Card, PointsImagesAndTint) {
    CardPool pool;
    const struct {
        const char* code;
        int points;
    } points[] = {{"AS", 1}, {"2D", 2}, {"7H", 7}, {"0C", 10}, {"JS", 10}, {"QD", 10}, {"KH", 10}};
    for (const auto& p : points) EXPECT_EQ(pool.FindByCode(p.code)->GetCardPointsValue(), p.points) << p.code;

    Card& queen = *pool.FindByCode("QH");
    EXPECT_EQ(queen.GetFrontImagePath(), "Cards/0/hearts/hearts_Queen");
    EXPECT_EQ(queen.GetBackImagePath(), "Cards/0/cover/cover");
    EXPECT_EQ(queen.name(), "hearts_Queen");

    queen.DisableColorCard();
    EXPECT_TRUE(queen.cardIsDisabled());
    queen.SetSequenceIndicator(2);
    queen.NormalColorCard();
    EXPECT_FALSE(queen.cardIsDisabled());
    EXPECT_EQ(queen.GetSequenceIndicator(), 2);  // greying never loses the stripe
    // Unlike NormalColorCard, ResetState also drops the stripe, so a card starts its next use
    // without an old meld's mark.
    queen.ResetState();
    EXPECT_FALSE(queen.GetSequenceIndicator());
}

}  // namespace
}  // namespace Rummy
