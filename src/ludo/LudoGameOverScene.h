#pragma once
// LudoGameOverScene builds the GameOver scene around its GameoverViewController.
#include "platform/engine/SceneManager.h"

namespace zt::ludo {

class LudoGameOverScene : public Scene {
  public:
    static constexpr const char* kName = "GameOver";
    void Build(Node& root) override;
};

}  // namespace zt::ludo
