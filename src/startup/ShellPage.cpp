/*
 * Counts each showing and, if a flag asks for it, starts a refresh as a routine on the page's own
 * node.
 */
#include "startup/ShellPage.h"

#include "core/DataContexts.h"
#include "platform/engine/Node.h"
#include "platform/engine/Task.h"

namespace zt {
namespace {

// The refreshes run in turn: the wallet's starts once the profile's has finished.
Task<void> Refresh(bool user, bool wallet) {
    if (user) co_await UserDataContext::Instance().RefreshData();
    if (wallet) co_await WalletDataContext::Instance().RefreshData();
}

}  // namespace

void ShellPage::OnShown() {
    ++timesShown;
    if (refreshUser || refreshWallet) node()->StartRoutine(Refresh(refreshUser, refreshWallet));
}

}  // namespace zt
