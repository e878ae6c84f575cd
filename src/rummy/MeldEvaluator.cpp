#include "rummy/MeldEvaluator.h"

#include <algorithm>

#include "rummy/rules/Card.h"

namespace Rummy {

std::vector<Card*> MeldEvaluator::Cards(const std::vector<std::string>& codes) const {
    std::vector<Card*> cards;
    cards.reserve(codes.size());
    for (const std::string& code : codes) {
        if (Card* card = pool_.FindByCode(code)) cards.push_back(card);
    }
    return cards;
}

int MeldEvaluator::MeldedPoints(const std::vector<std::string>& codes) {
    const std::vector<Card*> cards = Cards(codes);
    const int runsFirst = scratch_.FindSequencesByColorFirst(cards);
    const int setsFirst = scratch_.FindSequencesByValueFirst(cards);
    return std::max(runsFirst, setsFirst);
}

int MeldEvaluator::Deadwood(const std::vector<std::string>& codes) {
    int total = 0;
    for (const Card* card : Cards(codes)) total += card->GetCardPointsValue();
    return total - MeldedPoints(codes);
}

std::vector<std::string> MeldEvaluator::CodesOf(const std::vector<Card*>& cards) {
    std::vector<std::string> codes;
    codes.reserve(cards.size());
    for (const Card* card : cards) codes.push_back(card->cardCode());
    return codes;
}

}  // namespace Rummy
