#pragma once
// DiscardPile is the face-up pile beside the stock. Its top card is the last one. Owned by the CardTable.
#include "rummy/rules/CardHolder.h"
#include "rummy/rules/ITakeCard.h"

namespace Rummy {

class DiscardPile : public CardHolder, public ITakeCard {
  public:
    DiscardPile() : CardHolder(HolderKind::DiscardPile, "DiscardPile") {}

    // The top card goes into the hand with the normal colour; none when the pile is empty.
    std::optional<CardMove> TakeCard(Hand& hand) override;
    // Greys out (or restores) every card of the pile.
    void FadeDiscardCards(bool fade);

    // Taps on the pile are ignored while set.
    bool lockTakeCard = false;
};

}  // namespace Rummy
