/*
 * Turns drags, wheel steps and leftover velocity into a bounded offset of the content from its
 * resting position. All three go through MoveContent, which drops disabled axes, clamps and raises
 * the change signal. The drag handlers leave a velocity behind, and Update spends it frame by
 * frame once the drag has ended.
 */
#include "platform/engine/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Node.h"

namespace zt {

void ScrollRect::Awake() {
    SetUpdateEnabled(true);
}

Vec2 ScrollRect::Range() const {
    if (!content) return {0, 0};
    Vec2 view = node()->Size();
    Vec2 size = content->Size();
    // Content 1600 high in a view of 1000 can move 600; content smaller than the view cannot move.
    return {std::max(0.f, size.x - view.x), std::max(0.f, size.y - view.y)};
}

void ScrollRect::MoveContent(Vec2 delta) {
    if (!content) return;
    if (!originKnown_) {
        // Wherever the content stands before its first move counts as the start, and later offsets
        // are measured from there.
        origin_ = content->anchoredPosition;
        originKnown_ = true;
    }
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    if (delta.x == 0 && delta.y == 0) return;
    content->anchoredPosition = content->anchoredPosition + delta;
    Clamp();
    onValueChanged.Emit({HorizontalNormalizedPosition(), VerticalNormalizedPosition()});
}

void ScrollRect::Clamp() {
    if (!content) return;
    Vec2 range = Range();
    Vec2 offset = content->anchoredPosition - origin_;
    // Content starts at its top-left; it moves up (positive y) to show lower rows and left to show later columns.
    float y = std::clamp(offset.y, 0.f, range.y);
    float x = std::clamp(offset.x, -range.x, 0.f);
    // Hitting an edge ends the inertia on that axis alone.
    if (y != offset.y) velocity_.y = 0;
    if (x != offset.x) velocity_.x = 0;
    content->anchoredPosition = origin_ + Vec2{x, y};
}

float ScrollRect::VerticalNormalizedPosition() const {
    Vec2 range = Range();
    if (range.y <= 0 || !content) return 1.f;
    // With no origin recorded yet the offset is 0, which reads as the top.
    float offset = content->anchoredPosition.y - (originKnown_ ? origin_.y : content->anchoredPosition.y);
    return 1.f - std::clamp(offset / range.y, 0.f, 1.f);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    if (!content) return;
    if (!originKnown_) {
        origin_ = content->anchoredPosition;
        originKnown_ = true;
    }
    Vec2 range = Range();
    // With a range of 600, a value of 0.75 puts the content 150 above its origin. No signal is
    // raised here.
    content->anchoredPosition.y = origin_.y + (1.f - std::clamp(value, 0.f, 1.f)) * range.y;
    velocity_.y = 0;
}

float ScrollRect::HorizontalNormalizedPosition() const {
    Vec2 range = Range();
    if (range.x <= 0 || !content) return 0.f;
    // Subtracted the other way round than for y, because the content moves towards negative x: at
    // -200 of 800 this gives 0.25.
    float offset = (originKnown_ ? origin_.x : content->anchoredPosition.x) - content->anchoredPosition.x;
    return std::clamp(offset / range.x, 0.f, 1.f);
}

void ScrollRect::OnBeginDrag(PointerEvent&) {
    dragging_ = true;
    velocity_ = {0, 0};
}

void ScrollRect::OnDrag(PointerEvent& event) {
    MoveContent(event.delta);
    // Velocity from the last movement, in canvas units per second at 60 frames a second.
    velocity_ = event.delta * 60.f;
}

void ScrollRect::OnEndDrag(PointerEvent&) {
    dragging_ = false;
    if (!inertia) velocity_ = {0, 0};
}

void ScrollRect::OnScroll(PointerEvent&, float amount) {
    MoveContent({0, -amount * scrollSensitivity});
}

void ScrollRect::Update(float deltaTime) {
    if (dragging_ || !content) return;
    // The decay below never reaches zero by itself, so a speed under 1 unit per second on both
    // axes counts as rest.
    if (std::fabs(velocity_.x) < 1.f && std::fabs(velocity_.y) < 1.f) {
        velocity_ = {0, 0};
        return;
    }
    MoveContent(velocity_ * deltaTime);
    // The power makes the slowdown independent of frame rate: two steps of 0.5 s keep the same
    // fraction as one of 1 s.
    float keep = std::pow(decelerationRate, deltaTime);
    velocity_ = velocity_ * keep;
}

}  // namespace zt
