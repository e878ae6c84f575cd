#include "startup/MainMenuController.h"

#include <cctype>
#include <string>

#include "core/AudioManager.h"
#include "core/SceneComponents.h"
#include "platform/engine/App.h"
#include "platform/engine/Node.h"
#include "platform/json/JsonNode.h"
#include "screens/MoneyRefresh.h"
#include "screens/Session.h"
#include "startup/StartupScenes.h"
#include "ui/AlertSlider.h"
#include "ui/nav/PopoverView.h"
#include "ui/nav/PopoverViewController.h"
#include "ui/nav/TabButton.h"
#include "ui/nav/TabGroup.h"

namespace zt {

void MainMenuController::Start() {
    // The scene's canvas is portrait, so the screen is locked to portrait while it shows.
    InstallClickSound(*App::Current());
    InstallSessionWatch(*App::Current());
    if (backKey) back_ = backKey->onKeyPressed.Connect([this] { onBackButtonPressed(); });
    AudioManager::Instance().PlayMusic("MainMenu");
    // Back from a table, or from anywhere money may have moved: every balance shown comes from the server again.
    MoneyRefresh::UserAndWallet();
}

void MainMenuController::onBackButtonPressed() {
    // An alert takes the back key itself; the sheet or page under it stays.
    if (AlertSlider::AnyOpen()) return;
    if (PopoverViewController* popovers = PopoverViewController::Instance();
        popovers && popovers->ViewStackCount() > 0) {
        const auto open = popovers->Stack();
        if (open.empty() || open.back()->AllowsGoingBack()) popovers->GoBack(false);
        return;
    }
    if (tabBar && tabBar->selectedTab) {
        if (!json::EqualsIgnoringCase(tabBar->selectedTab->node()->Name(), "home")) {
            tabBar->NavigateTo("Home");
            return;
        }
    }
    if (quitAlert_ && !quitAlertLife_.expired() && quitAlert_->Showing()) return;
    quitAlert_ = AlertSlider::Instance()->Show(kQuitQuestion, "Quit Game", "Cancel")->OnPrimaryAction([] {
        if (App* app = App::Current()) app->Quit();
    });
    quitAlertLife_ = quitAlert_->node()->LifeToken();
}

}  // namespace zt
