/*
 * Ties cards to their meld: construction sets each card's stripe and back-pointer, and both
 * teardown paths clear the back-pointer only where it still names this meld. The cards are
 * borrowed, and none of the pointers may be null.
 */
#include "rummy/rules/CardsSequence.h"

#include <algorithm>

#include "rummy/rules/Card.h"

namespace Rummy {

CardsSequence::CardsSequence(const std::vector<Card*>& cards, int colorSlot, TypeOfSequence type)
    : sequenceType_(type), cardsInSequence_(cards), sequenceColor_(colorSlot) {
    for (Card* card : cardsInSequence_) {
        card->SetSequenceIndicator(sequenceColor_);
        card->SetInSequence(this);
    }
}

CardsSequence::~CardsSequence() {
    // A meld never leaves a card pointing at freed memory, even when its owner forgot to dissolve it.
    for (Card* card : cardsInSequence_) {
        // A card since claimed by another meld points there, and that link must survive.
        if (card->inSequence() == this) card->SetInSequence(nullptr);
    }
}

void CardsSequence::DestroySequence() {
    for (Card* card : cardsInSequence_) {
        // The destructor leaves stripes alone, so melds must pass through here for their stripes
        // to disappear.
        card->SetSequenceIndicator(std::nullopt);
        if (card->inSequence() == this) card->SetInSequence(nullptr);
    }
}

int CardsSequence::GetSequenceDeadwoodScore() const {
    int points = 0;
    for (const Card* card : cardsInSequence_) points += card->GetCardPointsValue();
    return points;
}

bool CardsSequence::HasThisCardInSequence(const Card* card) const {
    return GetIndexOfCardInSeq(card) >= 0;
}

int CardsSequence::GetIndexOfCardInSeq(const Card* card) const {
    const auto found = std::find(cardsInSequence_.begin(), cardsInSequence_.end(), card);
    return found == cardsInSequence_.end() ? -1 : static_cast<int>(found - cardsInSequence_.begin());
}

}  // namespace Rummy
