#pragma once
// BotHand is the opponent's hand on this table: its cards lie face down, it never takes pointer input, and a card
// arriving always goes to the end of its row. Its melds are still found, for the round-end screen.
#include "rummy/rules/Hand.h"

namespace Rummy {

class BotHand : public Hand {
  public:
    explicit BotHand(std::string playerId = {}, std::string name = "EnemyHand");

    void UnlockHand() override;
    [[nodiscard]] std::size_t GetNextAvailableSlot() const override { return Count(); }
};

}  // namespace Rummy
