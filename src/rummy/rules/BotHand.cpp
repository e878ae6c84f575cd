/*
 * Unlocks like any hand, but clears the pointer input flag afterwards, so it ends off.
 */
#include "rummy/rules/BotHand.h"

namespace Rummy {

BotHand::BotHand(std::string playerId, std::string name)
    : Hand(std::move(playerId), std::move(name), Holder::Opponent) {}

void BotHand::UnlockHand() {
    Hand::UnlockHand();
    takesPointerInput_ = false;
}

}  // namespace Rummy
