#pragma once
// The first scene: the progress bar and status line, the installed version, the update panel and the
// InitializationManager that runs the start-up sequence.
#include "platform/engine/SceneManager.h"

namespace zt {

class InitializationScene : public Scene {
  public:
    void Build(Node& root) override;
};

}  // namespace zt
