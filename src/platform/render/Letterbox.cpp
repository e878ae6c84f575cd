/*
 * Fixes one scale and viewport in the constructor for all three mappings, which must change
 * together to stay consistent.
 */
#include "platform/render/Letterbox.h"

#include <algorithm>

namespace zt {

Letterbox::Letterbox(Vec2 canvasSize, Vec2 windowSize) : canvas_(canvasSize) {
    // A scale of 1 keeps WindowToCanvas() from dividing by zero.
    if (canvas_.x <= 0 || canvas_.y <= 0 || windowSize.x <= 0 || windowSize.y <= 0) {
        scale_ = 1;
        viewport_ = {0, 0, canvas_.x, canvas_.y};
        return;
    }
    // A 1080 x 1920 canvas in a 1080 x 2400 window gets scale 1 and 240-pixel bars above and
    // below.
    scale_ = std::min(windowSize.x / canvas_.x, windowSize.y / canvas_.y);
    float w = canvas_.x * scale_, h = canvas_.y * scale_;
    viewport_ = {(windowSize.x - w) / 2, (windowSize.y - h) / 2, w, h};
}

Vec2 Letterbox::CanvasToWindow(Vec2 p) const {
    return {viewport_.x + p.x * scale_, viewport_.y + (canvas_.y - p.y) * scale_};
}

Vec2 Letterbox::WindowToCanvas(Vec2 p) const {
    return {(p.x - viewport_.x) / scale_, canvas_.y - (p.y - viewport_.y) / scale_};
}

Affine Letterbox::CanvasToWindowTransform() const {
    return {scale_, 0, 0, -scale_, viewport_.x, viewport_.y + canvas_.y * scale_};
}

}  // namespace zt
