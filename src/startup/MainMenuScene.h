#pragma once
// The main menu's shell: a header with the player's name and balance, placeholder pages for the five tabs and the
// tab bar that switches them. The lobby fills the pages in.
#include "platform/engine/SceneManager.h"

namespace zt {

class MainMenuScene : public Scene {
  public:
    void Build(Node& root) override;
};

}  // namespace zt
