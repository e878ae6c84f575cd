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

namespace Rummy {

StartScreen* StartScreen::Create(zt::Node* parent) {
    zt::Node* node = parent->CreateChild("StartScreen");
    node->Stretch();
    node->AddComponent<zt::Image>(zt::Theme::Colors::Background);
    auto* screen = node->AddComponent<StartScreen>();
    zt::Node* title = node->CreateChild("Title");
    title->anchoredPosition = {0, 120};
    title->SetSize({1200, 160});
    auto* label = title->AddComponent<zt::Label>("RUMMY", 120.0F, zt::Theme::Colors::Accent);
    label->bold = true;
    zt::Node* back = node->CreateChild("Back");
    back->anchoredPosition = {0, -120};
    back->SetSize({420, 110});
    auto* image = back->AddComponent<zt::Image>(zt::ShapeArt::RoundedRect(55), zt::Theme::Colors::Primary);
    image->type = zt::ImageType::Sliced;
    screen->backButton = back->AddComponent<zt::Button>();
    zt::Node* backText = back->CreateChild("Text");
    backText->Stretch();
    backText->AddComponent<zt::Label>("Back to Lobby", zt::Theme::Fonts::Body, zt::Theme::Colors::TextOnDark)->bold =
        true;
    screen->back_ = screen->backButton->onClick.Connect([screen] { screen->OnBackControl(); });
    return screen;
}

void StartScreen::Start() {
    // The table opens on the game; the screen stays only when it was asked for (after leaving a game).
    if (!shownOnPurpose_) SetActive(false);
}

void StartScreen::TurnOnScreen() {
    shownOnPurpose_ = true;
    SetActive(true);
}

void StartScreen::OnBackControl() {
    zt::AlertSlider::Instance()->Show("Are you sure you want to Quit ?", "Quit", "Cancel")->OnPrimaryAction([] {
        if (auto* socket = zt::RummySocketServer::Existing()) socket->Disconnect();
        if (zt::App* app = zt::App::Current()) app->Scenes().LoadScene(static_cast<int>(zt::Scenes::MainMenu));
    });
}

}  // namespace Rummy
