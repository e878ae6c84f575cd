#pragma once
// EnterKey presses a view's main button when Enter is pressed, as a desktop user expects (Get Started, Verify,
// Join Contest, Save). Only a button that a tap could reach now is pressed (so a view covered by another one stays
// still) and only when it is active and interactable; the press is a real tap, so the button's own guards apply.
// Owned by the view's node; main thread only.
#include "platform/engine/Component.h"

namespace zt {

class Button;
class PrimaryButton;

class EnterKey : public Component {
  public:
    static EnterKey* Attach(Node* view, Button* button);
    static EnterKey* Attach(Node* view, PrimaryButton* button);

    void Awake() override { SetUpdateEnabled(true); }
    void Update(float deltaTime) override;

    Button* button = nullptr;
};

}  // namespace zt
