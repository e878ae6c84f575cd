#pragma once
// Small helpers shared by the Rummy rules tests: cards by code, hands from code lists, readable meld summaries.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "rummy/rules/Card.h"
#include "rummy/rules/CardHolder.h"
#include "rummy/rules/CardPool.h"
#include "rummy/rules/Hand.h"

namespace Rummy::Testing {

inline std::vector<std::string> Split(const std::string& codes) {
    std::istringstream stream(codes);
    std::vector<std::string> out;
    for (std::string code; stream >> code;) out.push_back(code);
    return out;
}

inline Card& CardOf(const CardPool& pool, const std::string& code) {
    Card* card = pool.FindByCode(code);
    if (card == nullptr) ADD_FAILURE() << "no card " << code;
    return card != nullptr ? *card : *pool.GetCards().front();
}

// Puts the cards into the hand in the given order, then starts the game (sort and meld search).
inline void FillAndStart(Hand& hand, const CardPool& pool, const std::string& codes) {
    for (const auto& code : Split(codes)) hand.Receive(CardOf(pool, code));
    hand.UnlockHand();
}

inline std::string Codes(const std::vector<Card*>& cards) {
    std::string out;
    for (const Card* card : cards) out += (out.empty() ? "" : " ") + card->cardCode();
    return out;
}

// "R[3C 4C 5C] S[KD KH KS]": melds in finding order; a set's cards in suit order, a run's as found.
inline std::string DescribeMelds(const Hand& hand) {
    std::string out;
    for (const auto& sequence : hand.sequencesList()) {
        std::vector<Card*> cards = sequence->cardsInSequence();
        if (sequence->sequenceType() == TypeOfSequence::Set) {
            std::sort(cards.begin(), cards.end(),
                      [](const Card* a, const Card* b) { return a->cardColor() < b->cardColor(); });
        }
        out += (out.empty() ? "" : " ") + std::string(sequence->sequenceType() == TypeOfSequence::Set ? "S[" : "R[") +
               Codes(cards) + "]";
    }
    return out;
}

}  // namespace Rummy::Testing
