#pragma once
// StartScreen is the Rummy scene's screen shown after leaving a game: it turns the display to landscape when
// created and hides itself when it starts; its back control asks "Are you sure you want to Quit ?" and "Quit"
// leaves the game server, turns the display to portrait and loads the main menu. Owned by its node. Main thread.
#include "platform/engine/Signal.h"
#include "rummy/IHUD.h"

namespace zt {
class Button;
class Node;
}  // namespace zt

namespace Rummy {

class StartScreen : public IHUD {
  public:
    static StartScreen* Create(zt::Node* parent);

    void Start() override;
    void TurnOnScreen() override;
    // The back control.
    void OnBackControl();

    zt::Button* backButton = nullptr;

  private:
    zt::Connection back_;
    bool shownOnPurpose_ = false;
};

}  // namespace Rummy
