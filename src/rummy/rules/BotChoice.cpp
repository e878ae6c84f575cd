/*
 * Rates a hand by trial: copies with one card added or removed go through
 * MeldEvaluator::MeldedPoints, and the results are compared. Nothing is kept between calls, and
 * the caller's hand is never changed.
 */
#include "rummy/rules/BotChoice.h"

#include "rummy/rules/Card.h"
#include "rummy/rules/MeldEvaluator.h"

namespace Rummy {

namespace {

int PointsOfCode(const std::string& code) {
    const auto identity = Card::ParseCardCode(code);
    return identity ? Card::PointsOf(identity->value) : 0;
}

}  // namespace

bool BotChoice::WantsDiscardTop(const std::vector<std::string>& hand, const std::string& top) {
    std::vector<std::string> with = hand;
    with.push_back(top);
    // A top card worth 10 is wanted when it lifts the melded points from 21 to 31, but not when it
    // lifts them to 30.
    return MeldEvaluator::MeldedPoints(with) - MeldEvaluator::MeldedPoints(hand) >= PointsOfCode(top);
}

BotChoice::Discard BotChoice::ChooseDiscard(const std::vector<std::string>& hand, const std::string& locked) {
    // A complete hand declares; the bot never declares anything else.
    if (const auto declaration = MeldEvaluator::DeclarationCard(hand, locked)) return Discard{*declaration, true};
    Discard best;
    // Starting below zero lets a hand with no melded points still yield a choice.
    int bestMelded = -1;
    int bestPoints = -1;
    for (std::size_t i = 0; i < hand.size(); ++i) {
        if (hand[i] == locked) continue;
        std::vector<std::string> rest = hand;
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
        const int melded = MeldEvaluator::MeldedPoints(rest);
        const int points = PointsOfCode(hand[i]);
        if (melded > bestMelded || (melded == bestMelded && points > bestPoints)) {
            best = Discard{hand[i], false};
            bestMelded = melded;
            bestPoints = points;
        }
    }
    // Still has an empty `card` when the hand is empty or holds nothing but `locked`.
    return best;
}

}  // namespace Rummy
