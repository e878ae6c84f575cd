/*
 * Builds the start screen's node tree in Create and lets its Back button lead to a quit prompt.
 * The screen's visibility hangs on shownOnPurpose_: Start hides the node unless TurnOnScreen has
 * already set that flag. Confirming the prompt first disconnects the game socket and then loads
 * the main menu.
 */
#include "rummy/StartScreen.h"

#include "core/Constants.h"
#include "net/RummySocketServer.h"
#include "platform/art/ShapeArt.h"
#include "platform/art/Theme.h"
#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"
#include "ui/AlertSlider.h"
#include "ui/Widgets.h"

namespace Rummy {

StartScreen* StartScreen::Create(zt::Node* parent) {
    zt::Node* node = parent->CreateChild("StartScreen");
    node->Stretch();
    node->AddComponent<zt::Image>(zt::Theme::Colors::Background);
    auto* screen = node->AddComponent<StartScreen>();
    zt::ui::MakeLabel(node, "Title", "RUMMY", 120.0F, zt::Theme::Colors::Accent, {0, 120}, {1200, 160},
                      zt::ui::TextStyle{zt::ui::Weight::Bold});
    screen->backButton =
        zt::ui::MakeButton(node, "Back", "Back to Lobby", {0, -120}, {420, 110}, zt::ui::ButtonKind::Primary);
    // The handler holds a bare pointer to the screen, so it must not run once the screen is gone.
    screen->back_ = screen->backButton->onClick.Connect([screen] { screen->OnBackControl(); });
    return screen;
}

void StartScreen::Start() {
    // The table opens on the game; the screen stays only when it was asked for (after leaving a game).
    if (!shownOnPurpose_) SetActive(false);
}

void StartScreen::TurnOnScreen() {
    // Set before the node is activated, because Start reads it and would hide the screen again.
    shownOnPurpose_ = true;
    SetActive(true);
}

void StartScreen::OnBackControl() {
    zt::AlertSlider::Instance()->Show("Are you sure you want to Quit ?", "Quit", "Cancel")->OnPrimaryAction([] {
        // Without an existing socket there is nothing to disconnect, and the menu is loaded all
        // the same.
        if (auto* socket = zt::RummySocketServer::Existing()) socket->Disconnect();
        if (zt::App* app = zt::App::Current()) app->Scenes().LoadScene(static_cast<int>(zt::Scenes::MainMenu));
    });
}

}  // namespace Rummy
