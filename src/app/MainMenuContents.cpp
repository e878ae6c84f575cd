#include "app/MainMenuContents.h"

#include "kyc/CompleteKYCPopoverView.h"
#include "lobby/LobbyScene.h"
#include "lobby/SettingsPopoverView.h"
#include "platform/engine/Node.h"
#include "ui/nav/PopoverViewController.h"
#include "wallet/MoneyPopovers.h"
#include "wallet/MoneyScreens.h"

namespace zt {

MainMenuPages MainMenuContents() {
    MainMenuPages pages;
    pages.store = [](Node* page, float, TabGroup* tabs) { WalletScreens::BuildStorePage(page, tabs); };
    pages.wallet = [](Node* page, float, TabGroup* tabs) { WalletScreens::BuildWalletPage(page, tabs); };
    pages.home = [](Node* page, float pageTop, TabGroup*) { lobby::BuildHomePage(page, pageTop); };
    pages.profile = [](Node* page, float pageTop, TabGroup*) { lobby::BuildProfilePage(page, pageTop); };
    pages.leaderboard = [](Node* page, float pageTop, TabGroup*) { lobby::BuildLeaderboardPage(page, pageTop); };
    pages.popovers = [](Node* canvas, TabGroup* tabs) { return lobby::BuildPopovers(canvas, tabs); };
    pages.wire = [](Node* canvas) {
        auto* settings = canvas->GetComponentInChildren<SettingsPopoverView>(true);
        CompleteKYCPopoverView* kyc = WalletScreens::Popovers(canvas).completeKYCPopover;
        if (!settings || !kyc) return;
        settings->openKyc = [kyc] {
            if (auto* popovers = PopoverViewController::Instance()) popovers->Show(kyc);
        };
    };
    return pages;
}

}  // namespace zt
