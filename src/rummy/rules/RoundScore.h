#pragma once
// RoundScore is the arithmetic of the round-end screen: each side's deadwood and the round's points for the
// winner, the loser's deadwood minus the winner's, plus GIN_SCORE for a gin. The score shows this client's view
// of the hands; the contest's real result is the server's. Stateless.
#include <string>
#include <vector>

#include "rummy/rules/RummyTypes.h"

namespace Rummy {

class Card;

class RoundScore {
  public:
    // The sum of the cards' points.
    [[nodiscard]] static int SumPoints(const std::vector<Card*>& cards);
    // `totalScore` of the round, never below zero.
    [[nodiscard]] static int CalculatePoints(int winnerDeadwood, int loserDeadwood, WinType winType);
    // The message shown for a positive round bonus: "Round bonus  +" + bonus + " score"; empty otherwise.
    [[nodiscard]] static std::string BonusMessage(int bonusPoints);
    // Why the round ended, when it was not a declaration: "Declaration refused", "Turn limit reached",
    // "Opponent left", "Pool limit reached", "All deals played"; empty for a declaration.
    [[nodiscard]] static std::string EndReasonText(EndReason reason);
    // "Prize ₹18" (paise only when there are some); empty for no prize.
    [[nodiscard]] static std::string PrizeText(double prize);
};

}  // namespace Rummy
