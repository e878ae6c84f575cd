#pragma once
// CardsSequence is one meld of a hand: a set or a run, its cards in the order they were found (runs ascending) and
// its stripe's colour slot. Creating one marks its cards; DestroySequence unmarks them. Melds are owned by their Hand
// and rebuilt on every search. Main thread only.
#include <vector>

#include "rummy/rules/RummyTypes.h"

namespace Rummy {

class Card;

class CardsSequence {
  public:
    // Copies the list, gives every card the stripe of `colorSlot` and makes this meld the card's `inSequence`.
    CardsSequence(const std::vector<Card*>& cards, int colorSlot, TypeOfSequence type);
    ~CardsSequence();
    CardsSequence(const CardsSequence&) = delete;
    CardsSequence& operator=(const CardsSequence&) = delete;

    // Hides every member's stripe and clears its `inSequence`.
    void DestroySequence();

    // The sum of the members' points: the meld's value, despite the name.
    [[nodiscard]] int GetSequenceDeadwoodScore() const;
    [[nodiscard]] bool HasThisCardInSequence(const Card* card) const;
    [[nodiscard]] int GetIndexOfCardInSeq(const Card* card) const;

    [[nodiscard]] TypeOfSequence sequenceType() const { return sequenceType_; }
    [[nodiscard]] const std::vector<Card*>& cardsInSequence() const { return cardsInSequence_; }
    [[nodiscard]] int sequenceColor() const { return sequenceColor_; }

  private:
    TypeOfSequence sequenceType_;
    std::vector<Card*> cardsInSequence_;
    int sequenceColor_;
};

}  // namespace Rummy
