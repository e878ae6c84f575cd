#pragma once
// LudoGameOverScene builds the GameOver scene around its GameoverViewController, then hands the controller to
// `resultBuilt` when one is given.
#include <functional>
#include <utility>

#include "platform/engine/SceneManager.h"

namespace zt::ludo {

class GameoverViewController;

class LudoGameOverScene : public Scene {
  public:
    static constexpr const char* kName = "GameOver";
    explicit LudoGameOverScene(std::function<void(GameoverViewController&)> resultBuilt = {})
        : resultBuilt_(std::move(resultBuilt)) {}
    void Build(Node& root) override;

  private:
    std::function<void(GameoverViewController&)> resultBuilt_;
};

}  // namespace zt::ludo
