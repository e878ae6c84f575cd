#pragma once
// The interface widgets' names for the one palette and type scale of the client, which live in the art layer's
// Theme: every screen and widget takes its colours and sizes from there, so the client looks like one product.
#include "platform/art/Theme.h"
#include "platform/engine/Math.h"

namespace zt::UiStyle {

// Palette.
constexpr Color Brand() {
    return Theme::Colors::Primary;
}  // primary actions
constexpr Color BrandDark() {
    return Theme::Colors::PrimaryDark;
}
constexpr Color Accent() {
    return Theme::Colors::Accent;
}  // coins, highlights
constexpr Color Success() {
    return Theme::Colors::Success;
}
constexpr Color Danger() {
    return Theme::Colors::Danger;
}
constexpr Color Surface() {
    return Theme::Colors::Surface;
}
constexpr Color SurfaceMuted() {
    return Theme::Colors::Secondary;
}
constexpr Color Background() {
    return Theme::Colors::SurfaceAlt;
}
constexpr Color Divider() {
    return Theme::Colors::Divider;
}
constexpr Color TextPrimary() {
    return Theme::Colors::TextPrimary;
}
constexpr Color TextSecondary() {
    return Theme::Colors::TextSecondary;
}

// Type scale (canvas pixels on the 1080-wide canvas).
constexpr float kTitleSize = Theme::Fonts::Title;
constexpr float kHeadingSize = Theme::Fonts::Heading;
constexpr float kBodySize = Theme::Fonts::Body;
constexpr float kButtonSize = Theme::Fonts::Body;
constexpr float kCaptionSize = Theme::Fonts::Caption;

// Overlay layers (Canvas sortingOrder): scenes draw at 0; toasts draw above everything.
constexpr int kPopoverLayer = 50;
constexpr int kAlertLayer = 100;
constexpr int kLoaderLayer = 150;
constexpr int kToastLayer = 300;

}  // namespace zt::UiStyle
