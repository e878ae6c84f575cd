/*
 * Adds up the points of a hand's unmelded cards and turns the total into the label text.
 */
#include "rummy/rules/Deadwood.h"

#include "rummy/rules/Card.h"
#include "rummy/rules/Hand.h"

namespace Rummy {

void Deadwood::RefreshDeadwoodPoints(const Hand& hand) {
    int points = 0;
    for (const Card* card : hand.GetCardsFromZone()) {
        if (!hand.IsInThisHandsSequence(card)) points += card->GetCardPointsValue();
    }
    // An unchanged total keeps the existing label, so the string is rebuilt only when the number
    // changes.
    if (points == deadwoodPoints_ && !deadwoodStatusTxt_.empty()) return;
    deadwoodPoints_ = points;
    deadwoodStatusTxt_ = FormatStatus(points);
}

void Deadwood::ResetState() {
    deadwoodPoints_ = 0;
    deadwoodStatusTxt_ = FormatStatus(0);
}

}  // namespace Rummy
