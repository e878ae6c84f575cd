#pragma once
// The shared look of the interface widgets: one palette, one type scale, and the drawing layers of the overlays.
#include "platform/engine/Math.h"

namespace zt::UiStyle {

// Palette.
constexpr Color Brand() {
    return Color::Hex(0x5B3FD9);
}  // primary actions
constexpr Color BrandDark() {
    return Color::Hex(0x3E2A9E);
}
constexpr Color Accent() {
    return Color::Hex(0xF5B82E);
}  // coins, highlights
constexpr Color Success() {
    return Color::Hex(0x1E9E62);
}
constexpr Color Danger() {
    return Color::Hex(0xD64545);
}
constexpr Color Surface() {
    return Color::Hex(0xFFFFFF);
}
constexpr Color SurfaceMuted() {
    return Color::Hex(0xEEF0F6);
}
constexpr Color Background() {
    return Color::Hex(0xF6F7FB);
}
constexpr Color Divider() {
    return Color::Hex(0xD5D9E5);
}
constexpr Color TextPrimary() {
    return Color::Hex(0x1B1F2E);
}
constexpr Color TextSecondary() {
    return Color::Hex(0x5E6478);
}

// Type scale (canvas pixels on the 1080-wide canvas).
constexpr float kTitleSize = 64;
constexpr float kHeadingSize = 52;
constexpr float kBodySize = 44;
constexpr float kButtonSize = 46;
constexpr float kCaptionSize = 34;

// Overlay layers (Canvas sortingOrder): scenes draw at 0.
constexpr int kPopoverLayer = 50;
constexpr int kAlertLayer = 100;
constexpr int kLoaderLayer = 150;
constexpr int kToastLayer = 300;

}  // namespace zt::UiStyle
