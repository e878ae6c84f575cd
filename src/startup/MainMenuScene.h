#pragma once
// The main menu's shell: a header with the player's avatar, name and balance, the five tab pages (store, wallet,
// home, profile, leaderboard) under the tab bar that switches them, and the back key. The pages' contents and the
// popovers come from the screens above start-up, handed in by the scene table when it registers the scene.
#include <functional>

#include "platform/engine/SceneManager.h"
#include "ui/nav/PopoverViewController.h"

namespace zt {

class Node;
class TabGroup;

// The builders of what the main menu holds. Pages are stretched over the band between the header and the tab bar;
// `pageTop` is a page's half height (its top edge's y) and `tabs` the main tab bar. A builder left empty leaves
// its page blank.
struct MainMenuPages {
    using Page = std::function<void(Node* page, float pageTop, TabGroup* tabs)>;
    Page store, wallet, home, profile, leaderboard;
    // Creates the popovers under the canvas (drawn over the pages, the header and the tab bar).
    std::function<PopoverViewController::References(Node* canvas, TabGroup* tabs)> popovers;
    // Runs last, on the whole scene: the wiring between screens of different folders.
    std::function<void(Node* canvas)> wire;
};

class MainMenuScene : public Scene {
  public:
    explicit MainMenuScene(MainMenuPages pages) : pages_(std::move(pages)) {}
    void Build(Node& root) override;

  private:
    MainMenuPages pages_;
};

}  // namespace zt
