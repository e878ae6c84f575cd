#pragma once
// PixelCanvas paints anti-aliased shapes into an RGBA picture on the CPU, for the art the client draws by code
// (icons, avatars, panels, rings). Shapes are described by their signed distance (negative inside), so every edge is
// smooth at any size. Coordinates are in design units: 1 unit = `unit` pixels, origin top left, y growing downwards
// (as pictures are stored). Angles are degrees clockwise from 12 o'clock. Owned by whoever draws; any thread.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Sprite.h"

namespace zt {

// What a shape is filled with: a colour, a vertical gradient over the shape's design-unit span, or an eraser that
// cuts the shape out of what is already painted.
struct Paint {
    Color top = Color::White();
    Color bottom = Color::White();
    float fromY = 0, toY = 0;  // gradient span in design units (equal: solid colour)
    bool erase = false;

    Paint() = default;
    Paint(Color c) : top(c), bottom(c) {}  // NOLINT: a colour is a paint
    static Paint Gradient(Color top, Color bottom, float fromY, float toY) {
        Paint p;
        p.top = top;
        p.bottom = bottom;
        p.fromY = fromY;
        p.toY = toY;
        return p;
    }
    static Paint Eraser() {
        Paint p;
        p.erase = true;
        return p;
    }
};

// The length of (x, y). The distance functions of the shapes call it for every pixel they cover; std::hypot's care
// for overflow, which these small values never need, makes it several times slower.
inline float Hypot(float x, float y) {
    return std::sqrt(x * x + y * y);
}

class PixelCanvas {
  public:
    // Signed distance in pixels from a pixel centre (in pixels) to the shape; negative inside.
    using Distance = std::function<float(float x, float y)>;

    PixelCanvas(int width, int height, float unit = 1.f);

    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }
    [[nodiscard]] float Unit() const { return unit_; }

    void FillCircle(Vec2 centre, float radius, const Paint& paint);
    void FillEllipse(Vec2 centre, Vec2 radii, const Paint& paint);
    void FillRing(Vec2 centre, float outerRadius, float innerRadius, const Paint& paint);
    void FillRoundedRect(Rect box, float radius, const Paint& paint);  // box.y is the top edge here
    void FillPolygon(const std::vector<Vec2>& points, const Paint& paint);
    // A line with round caps.
    void StrokeLine(Vec2 from, Vec2 to, float width, const Paint& paint);
    void StrokePolyline(const std::vector<Vec2>& points, float width, const Paint& paint);
    // An arc of the circle with round caps, from `fromDegrees` clockwise to `toDegrees`.
    void StrokeArc(Vec2 centre, float radius, float width, float fromDegrees, float toDegrees, const Paint& paint);
    // A filled sector of the circle (pie slice), clockwise from `fromDegrees` to `toDegrees`.
    void FillSector(Vec2 centre, float radius, float fromDegrees, float toDegrees, const Paint& paint);

    // Any shape: `distance` works in pixels; `bounds` (design units, y down) limits the pixels visited.
    void Fill(const Distance& distance, Rect bounds, const Paint& paint);

    // The RGBA colour of a pixel (tests and composition).
    [[nodiscard]] Color PixelAt(int x, int y) const;
    // The picture as a sprite; `border` gives nine-slice margins in pixels (left, bottom, right, top).
    [[nodiscard]] SpritePtr ToSprite(std::string name, const float border[4] = nullptr) const;

  private:
    void Blend(int index, Color color, float coverage);

    int width_;
    int height_;
    float unit_;
    std::vector<Color> pixels_;
};

}  // namespace zt
