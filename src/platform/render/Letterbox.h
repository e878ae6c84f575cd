#pragma once
// Letterbox places the logical canvas (y up, origin bottom left) in a window of pixels (y down, origin top left):
// the largest uniform scale that fits, centred, with bars on the two remaining sides. The same mapping serves
// drawing (canvas to window) and input (window to canvas), so a tap lands where the thing was drawn. Value type.
#include "platform/engine/Math.h"

namespace zt {

class Letterbox {
  public:
    Letterbox() = default;
    Letterbox(Vec2 canvasSize, Vec2 windowSize);

    [[nodiscard]] float Scale() const { return scale_; }
    // The canvas' rectangle in window pixels (x, y: top-left corner in window terms).
    [[nodiscard]] Rect Viewport() const { return viewport_; }
    [[nodiscard]] Vec2 CanvasToWindow(Vec2 canvas) const;
    [[nodiscard]] Vec2 WindowToCanvas(Vec2 window) const;
    // Canvas to window as an affine transform (with the y flip), to compose with node transforms.
    [[nodiscard]] Affine CanvasToWindowTransform() const;

  private:
    Vec2 canvas_{1080, 1920};
    float scale_ = 1;
    Rect viewport_{0, 0, 1080, 1920};
};

}  // namespace zt
