#pragma once
// FinishPile is where the local player drops a card to declare; the card stays there, out of the hand.
#include "rummy/rules/CardHolder.h"

namespace Rummy {

class FinishPile : public CardHolder {
  public:
    FinishPile() : CardHolder(HolderKind::FinishPile, "FinishPile") {}
};

}  // namespace Rummy
