#pragma once
// A pile a player can take its top card from: the stock and the discard pile.
#include <optional>

#include "rummy/rules/CardMove.h"

namespace Rummy {

class Hand;

class ITakeCard {
  public:
    virtual ~ITakeCard() = default;
    // Moves the top card into `hand` and reports the move; none when the pile is empty.
    virtual std::optional<CardMove> TakeCard(Hand& hand) = 0;
};

}  // namespace Rummy
