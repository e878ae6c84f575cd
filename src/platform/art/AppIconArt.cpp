/*
 * Paints a die in layers on a 100-unit square; later shapes cover earlier ones, so backdrop, face
 * and pips must keep that order.
 */
#include "platform/art/AppIconArt.h"

#include <algorithm>

#include "platform/art/PixelCanvas.h"
#include "platform/art/Theme.h"

namespace zt {

SpritePtr AppIconArt::Draw(int size) {
    // Clamped before the scale is derived: 256 gives 2.56 pixels per unit, 8 is drawn as 16.
    size = std::clamp(size, 16, 1024);
    // Designed on a 100-unit square.
    PixelCanvas canvas(size, size, size / 100.f);
    using C = Theme::Colors;
    canvas.FillRoundedRect({4, 4, 92, 92}, 20, Paint::Gradient(C::BackgroundTop, C::Background, 4, 96));
    canvas.FillRoundedRect({19, 19, 62, 62}, 13, C::Surface);
    const float pip = 6.5f;
    canvas.FillCircle({34, 34}, pip, C::Danger);
    canvas.FillCircle({66, 34}, pip, C::Success);
    canvas.FillCircle({66, 66}, pip, C::Accent);
    canvas.FillCircle({34, 66}, pip, C::Primary);
    canvas.FillCircle({50, 50}, pip, C::AccentDark);
    return canvas.ToSprite("app-icon");
}

}  // namespace zt
