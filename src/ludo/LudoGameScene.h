#pragma once
// LudoGameScene builds the GameScene scene: the table (LudoTable), its match director and, in bot mode, the bot
// driver, all on one "Gamemanager" node that fills the canvas.
#include "platform/engine/SceneManager.h"

namespace zt::ludo {

class LudoGameScene : public Scene {
  public:
    static constexpr const char* kName = "GameScene";
    void Build(Node& root) override;
};

}  // namespace zt::ludo
