#pragma once
// BusyButton is a button with a busy state: while a request it started is outstanding, its caption gives way to a
// turning spinner and it takes no taps. Owned by the button's node; main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"

namespace zt {
class Button;
class Label;
class Node;
}  // namespace zt

namespace zt::startup {

class BusyButton : public Component {
  public:
    // Builds the spinner over `button`'s node and forwards its taps to OnButtonPressed.
    void Bind(Button* target, Label* caption, Node* spinnerNode);
    void SetInteractable(bool interactable);
    void ChangeText(const std::string& text);
    [[nodiscard]] bool Interactable() const;

    Button* button = nullptr;
    Label* text = nullptr;
    Node* spinner = nullptr;
    Signal<> OnButtonPressed;

  private:
    Connection click_;
};

}  // namespace zt::startup
