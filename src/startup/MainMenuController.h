#pragma once
// MainMenuController runs the main-menu scene's shell: it starts the lobby music and the click sound, and answers
// the back key (Escape on the desktop): the top popover closes first, then any tab but "Home" goes back to the home
// tab, and on the home tab the player is asked whether to quit. The scene's controller, on the scene's canvas and
// owned by it; main thread only.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"

namespace zt {

class AlertSlider;
class ButtonListner;
class TabGroup;

class MainMenuController : public Component {
  public:
    static constexpr const char* kQuitQuestion = "Are You sure you want to quit the game?";

    void Start() override;
    // The key listener's target.
    void onBackButtonPressed();

    TabGroup* tabBar = nullptr;
    ButtonListner* backKey = nullptr;  // Escape stands for the Android back key

  private:
    Connection back_;
    // The quit question while it is showing, so a second back press does not stack another. The alert removes
    // itself once hidden, hence the life token.
    AlertSlider* quitAlert_ = nullptr;
    std::weak_ptr<void> quitAlertLife_;
};

}  // namespace zt
