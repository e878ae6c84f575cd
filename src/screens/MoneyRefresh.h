#pragma once
// What every money screen does after money moved or may have moved: the user and wallet contexts fetch again, on
// their own persistent nodes, so the header's balance and the wallet page follow even when the screen that asked
// is gone by the time the answers come. Main thread only.
#include "platform/engine/Task.h"

namespace zt::MoneyRefresh {

// Starts both refreshes and returns at once.
void UserAndWallet();
// Refreshes the user context and waits for it (the verification sheets show their success after it).
Task<bool> UserNow();

}  // namespace zt::MoneyRefresh
