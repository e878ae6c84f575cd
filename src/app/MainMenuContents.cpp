/*
 * Binds the main menu's page slots to the lobby and money-screen builders through small lambdas
 * that drop the arguments a builder has no use for. Making the table builds no page: that happens
 * when a slot is called. The wire slot searches the canvas for the settings view, so that view
 * must already be there when wire runs.
 */
#include "app/MainMenuContents.h"

#include "kyc/KycScreens.h"
#include "lobby/LobbyScene.h"
#include "lobby/SettingsPopoverView.h"
#include "platform/engine/Node.h"
#include "screens/PopoverCanvas.h"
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
        // The verification screens, and the ways to them from the wallet, withdrawal and settings pages.
        PopoverView* verification = KycScreens::Popovers(canvas).Page();
        WalletScreens::SetVerificationPage(canvas, verification);
        // Without a settings view the link is left out. The page pointer is captured by value
        // because the callback outlives this call.
        if (auto* settings = canvas->GetComponentInChildren<SettingsPopoverView>(true))
            settings->openKyc = [verification] { screens::Open(verification); };
    };
    return pages;
}

}  // namespace zt
