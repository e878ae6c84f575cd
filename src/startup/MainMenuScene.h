#pragma once
// The main menu's shell: a header with the player's avatar, name and balance, the five tab pages (store, wallet,
// home, profile, leaderboard) under the tab bar that switches them, and the back key. Each page says what it will
// hold; the lobby fills them in.
#include "platform/engine/SceneManager.h"

namespace zt {

class MainMenuScene : public Scene {
  public:
    void Build(Node& root) override;
};

}  // namespace zt
