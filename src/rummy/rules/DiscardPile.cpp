/*
 * Moves the pile's top card into a hand and fades the pile.
 */
#include "rummy/rules/DiscardPile.h"

#include "rummy/rules/Card.h"
#include "rummy/rules/CardsExtensions.h"

namespace Rummy {

std::optional<CardMove> DiscardPile::TakeCard(Hand& hand) {
    auto move = CardsExtensions::TakeCard(*this, hand);
    // Later fades of the pile cannot reach this card.
    if (move) move->card->NormalColorCard();
    return move;
}

void DiscardPile::FadeDiscardCards(bool fade) {
    FadeCards(fade);
}

}  // namespace Rummy
