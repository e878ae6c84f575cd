#pragma once
// Button raises onClick when a press and release both land on it while it and its canvas groups are
// interactable. Its target image (the node's own Image unless set) is tinted with the state colours.
#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"

namespace zt {

class Image;

class Button : public Component {
  public:
    Button() = default;

    void Awake() override;
    bool HandlesPointerDown() const override { return true; }
    bool HandlesPointerUp() const override { return true; }
    bool HandlesClick() const override { return true; }
    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
    void OnPointerClick(PointerEvent& event) override;

    void SetInteractable(bool interactable);
    [[nodiscard]] bool Interactable() const { return interactable_; }
    // Interactable here and in every canvas group above, and active.
    [[nodiscard]] bool IsInteractable() const;
    [[nodiscard]] bool Pressed() const { return pressed_; }
    // Raises onClick as a tap would (when interactable); tests and bots use Tap on the node instead.
    void Press();

    Signal<> onClick;
    Image* targetGraphic = nullptr;
    bool tint = true;
    Color pressedColor{0.85f, 0.85f, 0.85f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  private:
    void ApplyTint();
    bool interactable_ = true;
    bool pressed_ = false;
    Color baseColor_ = Color::White();
    bool tinted_ = false;
};

}  // namespace zt
