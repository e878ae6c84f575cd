#pragma once
// ButtonAnimation is the desktop pointer's hover effect on a button: once the layout has settled (1 s after
// start, counted in frames) it records the button's position and scale; then, while the button is interactable
// and raycasts are not locked, the pointer entering grows it to 1.1 times in 0.5 s and leaving shrinks it back,
// and a release stops the animation and puts position and scale back (as re-enabling does). Owned by its node.
// Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace zt {

class Button;

class ButtonAnimation : public Component {
  public:
    static constexpr float kSettleSeconds = 1.f;
    static constexpr float kHoverScale = 1.1f;
    static constexpr float kHoverDuration = 0.5f;

    void Awake() override;
    void OnEnable() override;
    void Update(float deltaTime) override;

    // The event system gives a press to one component of a node; a Button beside this one keeps it.
    bool HandlesPointerDown() const override { return !HasButtonBeside(); }
    bool HandlesPointerUp() const override { return !HasButtonBeside(); }
    void OnPointerEnter(PointerEvent& event) override;
    void OnPointerExit(PointerEvent& event) override;
    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;

    // Stops the animation and puts the recorded position and scale back.
    void ResetBtnPos();
    // From now on the pointer moves nothing.
    void LockRaycasts();
    // Starts the 1 s wait again (for a button whose place changed).
    void ResetButtonState();

    Vec2 defaultPos{0, 0};
    Vec3 defaultScale{1, 1, 1};
    bool inited = false;
    float resetTimer = kSettleSeconds;
    bool lockRaycast = false;
    Button* button = nullptr;

  private:
    [[nodiscard]] bool Reacts() const;
    [[nodiscard]] bool HasButtonBeside() const;
};

}  // namespace zt
