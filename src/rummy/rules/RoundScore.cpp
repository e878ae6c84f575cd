/*
 * Turns card values and deadwood counts into a round's points, and outcome, prize and bonus values
 * into display text, where an empty string stands for no text.
 */
#include "rummy/rules/RoundScore.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "rummy/rules/Card.h"
#include "rummy/rules/TableConstants.h"

namespace Rummy {

int RoundScore::SumPoints(const std::vector<Card*>& cards) {
    int points = 0;
    // Each pointer must be non-null; an empty list sums to 0.
    for (const Card* card : cards) points += card->GetCardPointsValue();
    return points;
}

int RoundScore::CalculatePoints(int winnerDeadwood, int loserDeadwood, WinType winType) {
    int totalScore = loserDeadwood - winnerDeadwood;
    // Added before the clamp, so a negative difference eats into the bonus first.
    if (winType == WinType::Gin) totalScore += TableConstants::GIN_SCORE;
    // The winner of a refused declaration or of the turn limit may hold more deadwood on this table's view than
    // the loser: a round never scores below nothing.
    return std::max(0, totalScore);
}

std::string RoundScore::EndReasonText(EndReason reason) {
    switch (reason) {
        case EndReason::Declared:
            return {};
        case EndReason::InvalidDeclaration:
            return "Declaration refused";
        case EndReason::TurnLimit:
            return "Turn limit reached";
        case EndReason::PlayerLeft:
            return "Opponent left";
        case EndReason::PoolLimit:
            return "Pool limit reached";
        case EndReason::DealsDone:
            return "All deals played";
    }
    // Reached only by a value outside the listed cases.
    return {};
}

std::string RoundScore::PrizeText(double prize) {
    // The negated test also rejects NaN, and the upper bound keeps the scaled value within long
    // long.
    if (!(prize > 0) || prize > 1e12) return {};
    // Holds hundredths, rounded before the split so the fraction carries: 18.999 becomes 1900,
    // shown as 19.
    const auto rupees = static_cast<long long>(std::llround(prize * 100.0));
    std::string text = "Prize ₹" + std::to_string(rupees / 100);
    if (rupees % 100 != 0) {
        const long long paise = rupees % 100;
        // Pads to two digits: 1805 gives 18.05, 1850 gives 18.50.
        text += (paise < 10 ? ".0" : ".") + std::to_string(paise);
    }
    return text;
}

std::string RoundScore::BonusMessage(int bonusPoints) {
    if (bonusPoints <= 0) return {};
    return "Round bonus  +" + std::to_string(bonusPoints) + " score";
}

}  // namespace Rummy
