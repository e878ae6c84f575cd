#include "rummy/rules/RoundScore.h"

#include <string>

#include "rummy/rules/Card.h"
#include "rummy/rules/TableConstants.h"

namespace Rummy {

int RoundScore::SumPoints(const std::vector<Card*>& cards) {
    int points = 0;
    for (const Card* card : cards) points += card->GetCardPointsValue();
    return points;
}

int RoundScore::CalculatePoints(int winnerDeadwood, int loserDeadwood, WinType winType) {
    int totalScore = loserDeadwood - winnerDeadwood;
    if (winType == WinType::Gin) totalScore += TableConstants::GIN_SCORE;
    return totalScore;
}

std::string RoundScore::BonusMessage(int bonusPoints) {
    if (bonusPoints <= 0) return {};
    return "Round bonus  +" + std::to_string(bonusPoints) + " score";
}

}  // namespace Rummy
