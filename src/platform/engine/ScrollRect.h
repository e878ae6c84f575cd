#pragma once
// ScrollRect lets the user drag `content` inside the node's rectangle (the viewport) vertically and/or
// horizontally, clamped to the content's bounds, with inertia after release and mouse-wheel scrolling. The
// normalized position is 0..1 along each axis (vertical: 1 at the top, as lists start there).
#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"

namespace zt {

class ScrollRect : public Component {
  public:
    ScrollRect() = default;

    void Awake() override;
    bool HandlesDrag() const override { return true; }
    bool HandlesScroll() const override { return true; }
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;
    void OnScroll(PointerEvent& event, float amount) override;
    void Update(float deltaTime) override;

    // 0 at the bottom, 1 at the top (vertical); 0 left, 1 right (horizontal).
    [[nodiscard]] float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    [[nodiscard]] float HorizontalNormalizedPosition() const;
    [[nodiscard]] Vec2 Velocity() const { return velocity_; }

    Node* content = nullptr;
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // fraction of velocity kept per second
    float scrollSensitivity = 60.f;
    Signal<Vec2> onValueChanged;

  private:
    // How far the content may move from its resting place along each axis (>= 0).
    [[nodiscard]] Vec2 Range() const;
    void MoveContent(Vec2 delta);
    void Clamp();

    Vec2 velocity_{0, 0};
    bool dragging_ = false;
    Vec2 origin_{0, 0};  // content's anchored position when at the start (top-left)
    bool originKnown_ = false;
};

}  // namespace zt
