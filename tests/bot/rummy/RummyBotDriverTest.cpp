// The built-in Rummy player's choices, made on the table's own meld evaluator.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "bot/rummy/RummyBotDriver.h"

namespace Rummy {
namespace {

std::vector<std::string> Codes(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> codes;
    for (std::string code; in >> code;) codes.push_back(code);
    return codes;
}

// The bot's choices, on the table's own meld finder.
TEST(RummyBotChoice, DeclaresWhenTheRestMeldsAndOtherwiseKeepsTheMelds) {
    RummyBotDriver bot;
    // 14 cards: with the KD out, the rest is three runs and a set.
    const auto declare = bot.ChooseDiscard(Codes("3C 4C 5C 6C 7H 7S 7D 9S 0S JS QS 2H 3H 4H KD"), "");
    EXPECT_TRUE(declare.declare);
    EXPECT_EQ(declare.discard, "KD");
    // The card just taken from the discard pile is never the one let go, even when it is the only loose card.
    const auto locked = bot.ChooseDiscard(Codes("3C 4C 5C 6C 7H 7S 7D 9S 0S JS QS 2H 3H 4H KD"), "KD");
    EXPECT_NE(locked.discard, "KD");
    // No declaration: the loose card worth most goes, the melds stay.
    const auto plain = bot.ChooseDiscard(Codes("3C 4C 5C 7H 7S 7D 9S 0S JS 2H 5D KD QC AH"), "");
    EXPECT_FALSE(plain.declare);
    EXPECT_TRUE(plain.discard == "KD" || plain.discard == "QC") << plain.discard;
    // The discard pile's top is wanted only when it joins a meld.
    EXPECT_TRUE(bot.WantsDiscardTop(Codes("3C 4C 7H 7S 9S 0S JS 2H 5D KD QC AH AD"), "5C"));
    EXPECT_FALSE(bot.WantsDiscardTop(Codes("3C 4C 7H 7S 9S 0S JS 2H 5D KD QC AH AD"), "9H"));
}

}  // namespace
}  // namespace Rummy
