/*
 * Builds the start scene's node tree in code and connects it to its controller. A canvas holds the
 * title, loading bar, version label and update panel; a second node under the root carries the
 * manager. The manager's pointers are filled in last and must be set before its Start runs, which
 * already uses them.
 */
#include "startup/InitializationScene.h"

#include "platform/art/Theme.h"
#include "platform/engine/Button.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "startup/InitializationManager.h"
#include "startup/InitializationView.h"
#include "ui/Widgets.h"

namespace zt {

void InitializationScene::Build(Node& root) {
    using namespace ui;
    Node* screen = MakeStretched(&root, "InitializationCanvas");
    screen->AddComponent<Image>(Theme::Colors::PrimaryDark);
    auto* title = MakeLabel(screen, "Title", "Zentaro", 120, Theme::Colors::TextOnDark, {0, 300}, {900, 180});
    title->bold = true;
    MakeLabel(screen, "Tagline", "Ludo & Rummy", Theme::Fonts::Heading, Theme::Colors::AccentLight, {0, 160},
              {900, 80});

    Node* loading = MakeNode(screen, "LoadingView", {0, -500}, {860, 200});
    auto* view = loading->AddComponent<InitializationView>();
    MakePanel(loading, "Track", Theme::Colors::TrackOnDark, {0, 40}, {860, 28}, 14)->raycastTarget = false;
    // The fill starts with no width and grows with the value up to fullWidth, which equals the
    // track's 860: at 50 it is 430 wide.
    view->slider = MakePanel(loading, "Fill", Theme::Colors::Accent, {0, 40}, {0, 28}, 14);
    // Anchored at the middle of the left edge, so the bar grows to the right only. Its position is
    // set again afterwards because it now counts from that edge.
    view->slider->node()->SetAnchors({0, 0.5f}, {0, 0.5f}, {0, 0.5f});
    view->slider->node()->anchoredPosition = {0, 40};
    view->slider->raycastTarget = false;
    view->fullWidth = 860;
    view->loadStatusLabel =
        MakeLabel(loading, "Status", "", Theme::Fonts::Body, Theme::Colors::TextOnDark, {0, -40}, {860, 70});

    auto* version =
        MakeLabel(screen, "Version", "", Theme::Fonts::Caption, Theme::Colors::TextOnDark, {0, 0}, {600, 60});
    // Tied to the bottom edge, so the label stays 60 above it whatever the canvas height.
    version->node()->SetAnchors({0.5f, 0}, {0.5f, 0}, {0.5f, 0});
    version->node()->anchoredPosition = {0, 60};

    // The update offer: a dimmed backdrop and a card with the update button.
    Node* update = MakeStretched(screen, "AppUpdateView");
    // ShowUpdatePanel fades this group and HideUpdatePanel blocks input through it. The panel is
    // built active; the manager's Start hides it.
    update->AddComponent<CanvasGroup>();
    update->AddComponent<Image>(Theme::Colors::ScrimLight);
    // Separate from the backdrop, so that the card can slide while the dimming only fades.
    Node* content = MakeStretched(update, "Content");
    MakePanel(content, "Card", Theme::Colors::Surface, {0, 0}, {900, 700}, 48);
    auto* heading = MakeLabel(content, "Title", "Update Available", Theme::Fonts::Heading, Theme::Colors::TextPrimary,
                              {0, 220}, {800, 90});
    heading->bold = true;
    MakeLabel(content, "Message", "A new version of Zentaro is available.\nUpdate now to keep playing.",
              Theme::Fonts::Body, Theme::Colors::TextSecondary, {0, 60}, {800, 200});
    Button* updateButton = MakeButton(content, "UpdateButton", "Update", {0, -200}, {600, 140}, Theme::Colors::Primary,
                                      Theme::Colors::TextOnDark);

    Node* managerNode = MakeStretched(&root, "InitializationManager");
    auto* manager = managerNode->AddComponent<InitializationManager>();
    manager->loadingView = view;
    manager->AppUpdateView = update;
    manager->appUpdateContent = content;
    manager->updateButton = updateButton;
    manager->versionLabel = version;
}

}  // namespace zt
