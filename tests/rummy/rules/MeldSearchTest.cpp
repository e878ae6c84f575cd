// The best arrangement of a hand: the shared table of hands (tests/data/rummy_hands.json, which the development
// server's tests read too), the table's Hand showing it, and an independent brute force on random hands.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "TestCards.h"
#include "rummy/rules/Card.h"
#include "rummy/rules/CardPool.h"
#include "rummy/rules/Hand.h"
#include "rummy/rules/MeldSearch.h"

namespace Rummy {
namespace {

using Meld = std::pair<std::string, std::set<std::string>>;  // ("run" or "set", its codes)

// Parsing runs without exceptions, so a missing or broken file gives a discarded value. The
// contains() assertions in the callers then fail and stop the test before any entry is read.
nlohmann::json SharedHands() {
    std::ifstream file(std::string{ZT_SOURCE_DIR} + "/tests/data/rummy_hands.json");
    EXPECT_TRUE(file.good()) << "tests/data/rummy_hands.json is missing";
    return nlohmann::json::parse(file, nullptr, false);
}

// The views point into the given strings, so the vector must outlive the result.
std::vector<std::string_view> Views(const std::vector<std::string>& codes) {
    return {codes.begin(), codes.end()};
}

// Codes that cannot be read record a failure and yield an empty mask, so the caller carries on
// with an empty hand.
CardMask MaskOf(const std::vector<std::string>& codes) {
    const auto mask = MeldSearch::MaskOfCodes(Views(codes));
    EXPECT_TRUE(mask.has_value());
    return mask.value_or(0);
}

// Cards are numbered suit by suit, thirteen bits each. Bit 16 gives suit 16 / 13 = 1 and value 16
// % 13 + 1 = 4.
std::string CodeOfBit(int bit) {
    return Card::FormatCardCode(static_cast<CardColor>(bit / 13), static_cast<CardValue>(bit % 13 + 1));
}

std::set<std::string> CodesOf(CardMask mask) {
    std::set<std::string> codes;
    // Clearing the lowest set bit on each pass visits the cards in bit order and ends when the
    // mask is empty. The mask is a copy, so the caller's stays whole.
    for (; mask != 0; mask &= mask - 1U) codes.insert(CodeOfBit(std::countr_zero(mask)));
    return codes;
}

// Collecting into a set drops the finding order, so two splits compare equal when they hold the
// same melds in any order. Only the first meldCount entries of the array are read.
std::set<Meld> MeldsOf(const MeldSearch::Arrangement& arrangement) {
    std::set<Meld> melds;
    for (int i = 0; i < arrangement.meldCount; ++i) {
        const auto& meld = arrangement.melds[static_cast<std::size_t>(i)];
        melds.emplace(meld.type == TypeOfSequence::Run ? "run" : "set", CodesOf(meld.cards));
    }
    return melds;
}

// The same form built from the table's sequences, so it can be compared directly with a search
// result.
std::set<Meld> MeldsOf(const Hand& hand) {
    std::set<Meld> melds;
    for (const auto& sequence : hand.sequencesList()) {
        std::set<std::string> codes;
        for (const Card* card : sequence->cardsInSequence()) codes.insert(card->cardCode());
        melds.emplace(sequence->sequenceType() == TypeOfSequence::Run ? "run" : "set", std::move(codes));
    }
    return melds;
}

// Each entry is a pair: the type at index 0 and the codes in one string at index 1.
std::set<Meld> ExpectedMelds(const nlohmann::json& melds) {
    std::set<Meld> out;
    for (const auto& meld : melds) {
        const auto codes = Testing::Split(meld.at(1).get<std::string>());
        out.emplace(meld.at(0).get<std::string>(), std::set<std::string>(codes.begin(), codes.end()));
    }
    return out;
}

TEST(MeldSearch, SharedHandsOnTheSearchAndOnTheTable) {
    const nlohmann::json data = SharedHands();
    ASSERT_TRUE(data.contains("hands"));
    for (const auto& entry : data["hands"]) {
        const std::string name = entry["name"].get<std::string>();
        SCOPED_TRACE(name);
        const auto codes = entry["cards"].get<std::vector<std::string>>();
        const CardMask hand = MaskOf(codes);
        const MeldSearch::Arrangement best = MeldSearch::BestArrangement(hand);
        EXPECT_EQ(best.deadwood, entry["deadwood"].get<int>());
        EXPECT_EQ(MeldSearch::BestDeadwood(hand), entry["deadwood"].get<int>());
        if (entry.contains("greedyDeadwood")) {
            // Entries with this field are hands where both greedy orders fall short, so the best
            // split has to come from the search.
            EXPECT_EQ(std::min(MeldSearch::RunsFirst(hand).deadwood, MeldSearch::SetsFirst(hand).deadwood),
                      entry["greedyDeadwood"].get<int>());
            EXPECT_EQ(best.origin, MeldSearch::Origin::Search);
        }
        if (entry.contains("melds")) {
            EXPECT_EQ(MeldsOf(best), ExpectedMelds(entry["melds"]));
        }

        // The table's hand shows the same split and deadwood.
        CardPool pool;
        Hand table("me");
        for (const auto& code : codes) table.Receive(Testing::CardOf(pool, code));
        // Unlocking comes after the last card, since a locked hand does not search what it
        // receives.
        table.UnlockHand();
        EXPECT_EQ(table.deadwood().deadwoodPoints(), entry["deadwood"].get<int>());
        // Compared with the search rather than the file, so hands without listed melds are checked
        // too.
        EXPECT_EQ(MeldsOf(table), MeldsOf(best));
    }
}

TEST(MeldSearch, SharedDeclarations) {
    const nlohmann::json data = SharedHands();
    ASSERT_TRUE(data.contains("declarations"));
    for (const auto& entry : data["declarations"]) {
        SCOPED_TRACE(entry["name"].get<std::string>());
        const auto codes = entry["cards"].get<std::vector<std::string>>();
        ASSERT_EQ(codes.size(), 14U);
        const CardMask hand = MaskOf(codes);
        CardMask forbidden = 0;
        // A null entry leaves the mask at 0, which forbids no card.
        if (entry["forbidden"].is_string()) forbidden = MaskOf({entry["forbidden"].get<std::string>()});
        const auto card = MeldSearch::DeclarationCard(hand, forbidden);
        if (entry["card"].is_null()) {
            EXPECT_FALSE(card.has_value()) << CodeOfBit(card.value_or(0));
        } else {
            ASSERT_TRUE(card.has_value());
            EXPECT_EQ(CodeOfBit(*card), entry["card"].get<std::string>());
            EXPECT_TRUE(MeldSearch::IsCompleteWithout(hand, *card));
        }
    }
}

// An independent reference: every run and set the hand holds, every disjoint choice of them.
int BruteForceDeadwood(CardMask hand) {
    std::vector<CardMask> melds;
    for (int suit = 0; suit < 4; ++suit) {
        for (int start = 0; start < 13; ++start) {
            // Every length is listed, not just the longest, because a shorter run may free a card
            // for a set. The bound on start + length keeps a run from spilling into the next suit.
            for (int length = 3; start + length <= 13; ++length) {
                const CardMask run = ((CardMask{1} << length) - 1U) << (suit * 13 + start);
                if ((hand & run) == run) melds.push_back(run);
            }
        }
    }
    for (int rank = 0; rank < 13; ++rank) {
        std::vector<CardMask> held;
        for (int suit = 0; suit < 4; ++suit) {
            const CardMask bit = CardMask{1} << (suit * 13 + rank);
            if (hand & bit) held.push_back(bit);
        }
        // Each bit of subset picks one held card. Four of a rank give five melds: four of three
        // cards and one of all four.
        for (unsigned subset = 0; subset < (1U << static_cast<unsigned>(held.size())); ++subset) {
            if (std::popcount(subset) < 3) continue;
            CardMask set = 0;
            for (std::size_t i = 0; i < held.size(); ++i) {
                if (subset & (1U << i)) set |= held[i];
            }
            melds.push_back(set);
        }
    }
    int best = MeldSearch::Points(hand);
    // The lambda receives itself as a parameter in order to recurse, and the explicit return type
    // is needed because it is called inside its own body.
    const auto visit = [&](auto&& self, std::size_t from, CardMask used) -> void {
        best = std::min(best, MeldSearch::Points(hand & ~used));
        for (std::size_t i = from; i < melds.size(); ++i) {
            // Continuing from i + 1 tries each choice of melds once, not once per order, and the
            // mask test keeps any card from being used twice.
            if ((melds[i] & used) == 0) self(self, i + 1, used | melds[i]);
        }
    };
    visit(visit, 0, 0);
    return best;
}

bool IsMeld(const MeldSearch::Meld& meld) {
    if (std::popcount(meld.cards) < 3) return false;
    const int low = std::countr_zero(meld.cards);
    if (meld.type == TypeOfSequence::Run) {
        // As many ones as there are cards, shifted to the lowest card, match only when there is no
        // gap. The suit check is still needed: bits 12, 13 and 14 are adjacent but cross from one
        // suit into the next.
        const CardMask run = ((CardMask{1} << std::popcount(meld.cards)) - 1U) << low;
        return run == meld.cards && low / 13 == (static_cast<int>(std::bit_width(meld.cards)) - 1) / 13;
    }
    // In a set every bit has the same remainder by 13, as with bits 4, 17 and 30. The suits then
    // differ by themselves, since a mask holds a card once.
    for (CardMask rest = meld.cards; rest != 0; rest &= rest - 1U) {
        if (std::countr_zero(rest) % 13 != low % 13) return false;
    }
    return true;
}

// Random hands of 13 and 14 cards, and hands dealt from two suits only, where melds cross everywhere.
CardMask RandomHand(std::mt19937& random, int cards, int suits) {
    // The pack must hold at least as many cards as are drawn; two suits give 26, enough for 14.
    std::vector<int> pack;
    for (int suit = 0; suit < suits; ++suit) {
        for (int rank = 0; rank < 13; ++rank) pack.push_back(suit * 13 + rank);
    }
    std::shuffle(pack.begin(), pack.end(), random);
    CardMask hand = 0;
    for (int i = 0; i < cards; ++i) hand |= CardMask{1} << pack[static_cast<std::size_t>(i)];
    return hand;
}

TEST(MeldSearch, AgreesWithBruteForceOnRandomHands) {
    // The fixed seed repeats the same hands on each run with the same standard library, and a
    // failed comparison prints the mask in hex.
    std::mt19937 random(20261224U);
    int searched = 0;
    for (int i = 0; i < 6000; ++i) {
        const int cards = i % 2 == 0 ? 13 : 14;
        // Every third hand uses two suits. Combined with the alternating size, both kinds come in
        // 13 and 14 cards.
        const int suits = i % 3 == 0 ? 2 : 4;
        const CardMask hand = RandomHand(random, cards, suits);
        const MeldSearch::Arrangement best = MeldSearch::BestArrangement(hand);
        ASSERT_EQ(best.deadwood, BruteForceDeadwood(hand)) << "hand " << std::hex << hand;
        ASSERT_EQ(MeldSearch::BestDeadwood(hand), best.deadwood);
        // The split is real: disjoint melds, the rest deadwood.
        CardMask covered = 0;
        for (int m = 0; m < best.meldCount; ++m) {
            const auto& meld = best.melds[static_cast<std::size_t>(m)];
            ASSERT_TRUE(IsMeld(meld));
            ASSERT_EQ(covered & meld.cards, 0U);
            covered |= meld.cards;
        }
        ASSERT_EQ(covered | best.deadwoodCards, hand);
        ASSERT_EQ(covered & best.deadwoodCards, 0U);
        ASSERT_EQ(MeldSearch::Points(best.deadwoodCards), best.deadwood);
        // Whenever a greedy order is among the best, its split is the one shown.
        const int greedy = std::min(MeldSearch::RunsFirst(hand).deadwood, MeldSearch::SetsFirst(hand).deadwood);
        ASSERT_EQ(best.origin == MeldSearch::Origin::Search, greedy > best.deadwood);
        if (best.origin == MeldSearch::Origin::Search) ++searched;
        // A declaration holds exactly when some card leaves thirteen that meld completely.
        if (cards == 14) {
            bool any = false;
            for (CardMask rest = hand; rest != 0 && !any; rest &= rest - 1U) {
                // The inner expression isolates the lowest set bit of rest, so one card at a time
                // is taken out and the remaining thirteen are solved by brute force.
                any = BruteForceDeadwood(hand & ~(rest & (~rest + 1U))) == 0;
            }
            ASSERT_EQ(MeldSearch::DeclarationCard(hand).has_value(), any) << "hand " << std::hex << hand;
        }
    }
    // Without this, the origin checks could pass on hands that the greedy orders had all solved.
    EXPECT_GT(searched, 0) << "no random hand needed the search";
}

TEST(MeldSearch, MalformedOrRepeatedCodesMakeNoHand) {
    EXPECT_FALSE(MeldSearch::MaskOfCodes({"AS", "AS"}).has_value());
    EXPECT_FALSE(MeldSearch::MaskOfCodes({"10H"}).has_value());
    // An empty list is a valid, empty hand; the fallback of 1 keeps a missing result from passing
    // as 0.
    EXPECT_EQ(MeldSearch::MaskOfCodes({}).value_or(1), 0U);
    // Cards use bits 0 to 51, so 60 names no card and must be refused.
    EXPECT_FALSE(MeldSearch::IsCompleteWithout(0, 60));
}

}  // namespace
}  // namespace Rummy
