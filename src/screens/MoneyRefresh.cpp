/*
 * Runs each refresh as a routine on its own context's node, so neither waits for the other, while
 * the awaitable form passes the user refresh's result back to its caller.
 */
#include "screens/MoneyRefresh.h"

#include "core/DataContexts.h"
#include "platform/engine/Node.h"

namespace zt::MoneyRefresh {

namespace {

Task<void> RefreshUser() {
    co_await UserDataContext::Instance().RefreshData();
}
Task<void> RefreshWallet() {
    co_await WalletDataContext::Instance().RefreshData();
}

}  // namespace

void UserAndWallet() {
    UserDataContext::Instance().node()->StartRoutine(RefreshUser());
    WalletDataContext::Instance().node()->StartRoutine(RefreshWallet());
}

Task<bool> UserNow() {
    co_return co_await UserDataContext::Instance().RefreshData();
}

}  // namespace zt::MoneyRefresh
