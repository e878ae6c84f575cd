#pragma once
// ClickableBehaviour plays the click sound when its object is tapped: through the Button on the node when there
// is one (so a button that is not interactable stays silent), otherwise on any tap of the object. The sound goes
// through UiSound, which the scene's sound manager fills; without one nothing plays. Owned by its node. Main
// thread only.
#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"

namespace zt {

class Button;

class ClickableBehaviour : public Component {
  public:
    void Start() override;

    // With a Button beside it the button takes the tap and this one listens to it.
    bool HandlesClick() const override;
    void OnPointerClick(PointerEvent& event) override;

  private:
    void Bind();
    Button* button_ = nullptr;
    Connection click_;
    bool bound_ = false;
};

}  // namespace zt
