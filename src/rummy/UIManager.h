#pragma once
// UIManager is the Rummy scene's screen switcher: on creation it asks for 60 frames per second (the previous rate
// comes back when the scene goes), keeps the screen awake and collects every screen (IHUD) under its node; at
// start it hides them all. The table opens on the game itself; the start screen appears only after the player
// leaves a game. A scene-wide instance. Main thread only.
#include <vector>

#include "platform/engine/Component.h"

namespace Rummy {

class IHUD;
class StartScreen;

class UIManager : public zt::Component {
  public:
    static UIManager* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowStartScreen();
    [[nodiscard]] const std::vector<IHUD*>& screens() const { return screens_; }

  private:
    std::vector<IHUD*> screens_;
    int previousFrameRate_ = 0;
};

}  // namespace Rummy
