#pragma once
// LudoGameScene builds the GameScene scene: the table (LudoTable) and its match director on one "Gamemanager"
// node that fills the canvas, then hands the table to `tableBuilt` when one is given.
#include <functional>
#include <utility>

#include "platform/engine/SceneManager.h"

namespace zt::ludo {

class LudoTable;

class LudoGameScene : public Scene {
  public:
    static constexpr const char* kName = "GameScene";
    explicit LudoGameScene(std::function<void(LudoTable&)> tableBuilt = {}) : tableBuilt_(std::move(tableBuilt)) {}
    void Build(Node& root) override;

  private:
    std::function<void(LudoTable&)> tableBuilt_;
};

}  // namespace zt::ludo
