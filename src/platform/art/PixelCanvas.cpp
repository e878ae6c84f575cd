/*
 * Rasterises shapes on the CPU from signed distances. Each shape method converts its design units
 * to pixels, builds a distance function and hands it to Fill with bounds still in design units.
 * Fill turns distance into coverage for each pixel it visits, then blends the paint or erases.
 * Colours stay as floats with alpha not multiplied in, and shapes drawn later lie over earlier
 * ones. ToSprite packs the result into bytes and leaves the canvas unchanged, so drawing can go on
 * afterwards.
 */
#include "platform/art/PixelCanvas.h"

#include <algorithm>
#include <cmath>

namespace zt {
namespace {

constexpr float kPi = 3.14159265358979f;

float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

// Projects the point onto the line through `a` and `b` and clamps `t` to the segment, which is
// what gives strokes their round ends. From (0,0) to (10,0), the point (13,4) has t = 1.3, clamped
// to 1, so the distance is 5. A segment of no length measures to `a` and avoids dividing by zero.
float SegmentDistance(float px, float py, Vec2 a, Vec2 b) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float len2 = dx * dx + dy * dy;
    float t = len2 > 0 ? Clamp01(((px - a.x) * dx + (py - a.y) * dy) / len2) : 0.f;
    float qx = a.x + t * dx - px, qy = a.y + t * dy - py;
    return std::sqrt(qx * qx + qy * qy);
}

// The points in pixels (times `unit`), and their bounding box in the caller's units.
std::vector<Vec2> ScaledPoints(const std::vector<Vec2>& points, float unit, Rect& box) {
    std::vector<Vec2> px;
    px.reserve(points.size());
    // Reads the first point unchecked: callers must turn away empty lists first, as FillPolygon
    // and StrokePolyline do.
    float minX = points[0].x, minY = points[0].y, maxX = minX, maxY = minY;
    for (Vec2 p : points) {
        px.push_back(p * unit);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    box = {minX, minY, maxX - minX, maxY - minY};
    return px;
}

// Angle of (dx, dy) in degrees clockwise from 12 o'clock with y growing downwards, in [0, 360).
float ClockAngle(float dx, float dy) {
    // The swapped arguments put zero at the top and make angles grow clockwise: (1,0) gives 90,
    // while (-1,0) gives -90 and is lifted to 270.
    float deg = std::atan2(dx, -dy) * 180.f / kPi;
    return deg < 0 ? deg + 360.f : deg;
}

// Measures the angle relative to `from`, so a range may cross 12 o'clock if `to` runs past 360:
// for 300 to 420, angle 30 becomes 90, within the span of 120. A range written as 300 to 60 has a
// negative span and contains nothing.
bool AngleWithin(float angle, float from, float to) {
    float span = to - from;
    if (span >= 360.f) return true;
    float rel = std::fmod(angle - from, 360.f);
    if (rel < 0) rel += 360.f;
    return rel <= span;
}

// The inverse of ClockAngle: 90 degrees lands `radius` to the right of the centre.
Vec2 PointAtAngle(Vec2 centre, float radius, float degrees) {
    float r = degrees * kPi / 180.f;
    return {centre.x + std::sin(r) * radius, centre.y - std::cos(r) * radius};
}

}  // namespace

// `pixels_` is sized from the clamped members, so `width_` and `height_` must stay declared before
// it. At least one pixel always exists.
PixelCanvas::PixelCanvas(int width, int height, float unit)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      unit_(unit),
      pixels_(width_ * height_, Color::Clear()) {}

// Source-over blending with alpha kept separate, hence the division by `outA`. White at half
// coverage over opaque black gives opaque mid grey; over a clear pixel it stays pure white with
// alpha 0.5. Callers pass an index inside the picture, as no check is made here.
void PixelCanvas::Blend(int index, Color src, float coverage) {
    Color& dst = pixels_[index];
    float sa = src.a * coverage;
    if (sa <= 0) return;
    float outA = sa + dst.a * (1 - sa);
    if (outA <= 0) {
        dst = Color::Clear();
        return;
    }
    float keep = dst.a * (1 - sa);
    dst.r = (src.r * sa + dst.r * keep) / outA;
    dst.g = (src.g * sa + dst.g * keep) / outA;
    dst.b = (src.b * sa + dst.b * keep) / outA;
    dst.a = outA;
}

void PixelCanvas::Fill(const Distance& distance, Rect bounds, const Paint& paint) {
    // Two spare pixels on each side leave room for the soft edge, which reaches half a pixel
    // beyond the shape; the range is then clipped to the canvas.
    int x0 = std::max(0, static_cast<int>(std::floor(bounds.x * unit_)) - 2);
    int y0 = std::max(0, static_cast<int>(std::floor(bounds.y * unit_)) - 2);
    int x1 = std::min(width_, static_cast<int>(std::ceil((bounds.x + bounds.width) * unit_)) + 2);
    int y1 = std::min(height_, static_cast<int>(std::ceil((bounds.y + bounds.height) * unit_)) + 2);
    // Equal ends mean a solid colour, and skipping the gradient also avoids dividing by a zero
    // span.
    bool gradient = paint.toY != paint.fromY;
    for (int y = y0; y < y1; ++y) {
        float py = y + 0.5f;
        Color color = paint.top;
        if (gradient)
            color = Lerp(paint.top, paint.bottom, Clamp01((py / unit_ - paint.fromY) / (paint.toY - paint.fromY)));
        for (int x = x0; x < x1; ++x) {
            // Coverage falls from 1 at half a pixel inside to 0 at half a pixel outside; a pixel
            // centre right on the edge gets 0.5.
            float coverage = Clamp01(0.5f - distance(x + 0.5f, py));
            if (coverage <= 0) continue;
            int index = y * width_ + x;
            if (paint.erase) {
                // Only alpha shrinks; the colour stays behind, and ToSprite can still use it for
                // the pixel's neighbours.
                pixels_[index].a *= 1 - coverage;
            } else {
                Blend(index, color, coverage);
            }
        }
    }
}

void PixelCanvas::FillCircle(Vec2 c, float radius, const Paint& paint) {
    float u = unit_;
    Fill([=](float x, float y) { return Hypot(x - c.x * u, y - c.y * u) - radius * u; },
         {c.x - radius, c.y - radius, radius * 2, radius * 2}, paint);
}

void PixelCanvas::FillEllipse(Vec2 c, Vec2 r, const Paint& paint) {
    float u = unit_;
    // An approximation: the normalised distance is scaled by the shorter radius. With radii 20 and
    // 10 pixels, one pixel beyond the short axis measures 1, beyond the long axis 0.5, so the long
    // ends are slightly softer. Both radii are divisors and must be above zero.
    float minR = std::min(r.x, r.y) * u;
    Fill(
        [=](float x, float y) {
            float nx = (x - c.x * u) / (r.x * u), ny = (y - c.y * u) / (r.y * u);
            return (std::sqrt(nx * nx + ny * ny) - 1.f) * minR;
        },
        {c.x - r.x, c.y - r.y, r.x * 2, r.y * 2}, paint);
}

void PixelCanvas::FillRing(Vec2 c, float outer, float inner, const Paint& paint) {
    float u = unit_;
    // The ring is a band around its middle circle: outer 10 and inner 6 give `mid` 8 and `half` 2,
    // so a point 9 from the centre measures -1.
    float mid = (outer + inner) / 2 * u, half = (outer - inner) / 2 * u;
    Fill([=](float x, float y) { return std::fabs(Hypot(x - c.x * u, y - c.y * u) - mid) - half; },
         {c.x - outer, c.y - outer, outer * 2, outer * 2}, paint);
}

void PixelCanvas::FillRoundedRect(Rect box, float radius, const Paint& paint) {
    float u = unit_;
    float cx = (box.x + box.width / 2) * u, cy = (box.y + box.height / 2) * u;
    float hx = box.width / 2 * u, hy = box.height / 2 * u;
    // A radius larger than half a side is cut down to it, so an oversized one gives a pill or a
    // circle.
    float r = std::min({radius * u, hx, hy});
    Fill(
        [=](float x, float y) {
            // Symmetry folds the box into one quadrant. With half sides of 10 and r = 4, the
            // middle of a side measures 0, but the square corner measures about 1.66 and is left
            // unpainted.
            float qx = std::fabs(x - cx) - hx + r, qy = std::fabs(y - cy) - hy + r;
            float outside = Hypot(std::max(qx, 0.f), std::max(qy, 0.f));
            return outside + std::min(std::max(qx, qy), 0.f) - r;
        },
        box, paint);
}

void PixelCanvas::FillPolygon(const std::vector<Vec2>& points, const Paint& paint) {
    if (points.size() < 3) return;
    Rect box;
    std::vector<Vec2> px = ScaledPoints(points, unit_, box);
    Fill(
        [px](float x, float y) {
            float best = 1e30f;
            bool inside = false;
            // `j` trails `i` and starts at the last point, which closes the outline.
            for (size_t i = 0, j = px.size() - 1; i < px.size(); j = i++) {
                best = std::min(best, SegmentDistance(x, y, px[j], px[i]));
                // Even-odd test: each edge crossed to the right of the point flips `inside`, so
                // areas enclosed twice become holes. Horizontal edges fail the first condition,
                // which keeps the division from meeting zero.
                if ((px[i].y > y) != (px[j].y > y) &&
                    x < (px[j].x - px[i].x) * (y - px[i].y) / (px[j].y - px[i].y) + px[i].x)
                    inside = !inside;
            }
            return inside ? -best : best;
        },
        box, paint);
}

void PixelCanvas::StrokeLine(Vec2 from, Vec2 to, float width, const Paint& paint) {
    float u = unit_;
    Vec2 a = from * u, b = to * u;
    float half = width / 2 * u;
    float pad = width / 2;
    Fill([=](float x, float y) { return SegmentDistance(x, y, a, b) - half; },
         {std::min(from.x, to.x) - pad, std::min(from.y, to.y) - pad, std::fabs(to.x - from.x) + width,
          std::fabs(to.y - from.y) + width},
         paint);
}

void PixelCanvas::StrokePolyline(const std::vector<Vec2>& points, float width, const Paint& paint) {
    if (points.size() < 2) return;
    Rect box;
    std::vector<Vec2> px = ScaledPoints(points, unit_, box);
    float half = width / 2 * unit_;
    Fill(
        [px, half](float x, float y) {
            // Taking the nearest segment paints the whole line in one Fill, so a translucent
            // colour does not darken where segments meet.
            float best = 1e30f;
            for (size_t i = 1; i < px.size(); ++i) best = std::min(best, SegmentDistance(x, y, px[i - 1], px[i]));
            return best - half;
        },
        {box.x - width, box.y - width, box.width + 2 * width, box.height + 2 * width}, paint);
}

void PixelCanvas::StrokeArc(Vec2 c, float radius, float width, float from, float to, const Paint& paint) {
    float u = unit_;
    Vec2 cp = c * u;
    float r = radius * u, half = width / 2 * u;
    Vec2 capA = PointAtAngle(cp, r, from), capB = PointAtAngle(cp, r, to);
    bool full = to - from >= 360.f;
    Fill(
        [=](float x, float y) {
            float dx = x - cp.x, dy = y - cp.y;
            // Within the swept angle the arc is a band around the circle; elsewhere the distance
            // to the nearer end point applies, which forms the round caps.
            if (full || AngleWithin(ClockAngle(dx, dy), from, to)) return std::fabs(Hypot(dx, dy) - r) - half;
            return std::min(Hypot(x - capA.x, y - capA.y), Hypot(x - capB.x, y - capB.y)) - half;
        },
        {c.x - radius - width, c.y - radius - width, (radius + width) * 2, (radius + width) * 2}, paint);
}

void PixelCanvas::FillSector(Vec2 c, float radius, float from, float to, const Paint& paint) {
    float u = unit_;
    Vec2 cp = c * u;
    float r = radius * u;
    Vec2 edgeA = PointAtAngle(cp, r, from), edgeB = PointAtAngle(cp, r, to);
    bool full = to - from >= 360.f;
    Fill(
        [=](float x, float y) {
            float dx = x - cp.x, dy = y - cp.y;
            float circle = Hypot(dx, dy) - r;
            // A full circle has no straight edges; going on would leave a visible seam along the
            // starting radius.
            if (full) return circle;
            if (AngleWithin(ClockAngle(dx, dy), from, to)) {
                float edges = std::min(SegmentDistance(x, y, cp, edgeA), SegmentDistance(x, y, cp, edgeB));
                // Inside the wedge the nearer border wins, be it the arc or a straight edge. For a
                // quarter from 0 to 90 with radius 10, the offset (3,-4) is 5 inside the arc and 3
                // from an edge, so the result is -3.
                return std::max(circle, -edges);
            }
            return std::min(SegmentDistance(x, y, cp, edgeA), SegmentDistance(x, y, cp, edgeB));
        },
        {c.x - radius, c.y - radius, radius * 2, radius * 2}, paint);
}

Color PixelCanvas::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    return pixels_[y * width_ + x];
}

SpritePtr PixelCanvas::ToSprite(std::string name, const float border[4]) const {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->width = width_;
    sprite->height = height_;
    sprite->pixels.resize(pixels_.size());
    // Adding 0.5 rounds to nearest instead of truncating: 0.5 becomes 128.
    auto byte = [](float v) { return static_cast<uint32_t>(Clamp01(v) * 255.f + 0.5f); };
    // Fully transparent pixels take the colour of a painted neighbour, so that filtering when the picture is scaled
    // does not pull dark fringes into its edges. Each pass reads the state the last one left; only bare pixels next
    // to paint change, so their new colours are collected and written after the pass instead of copying the picture.
    auto bare = [](const Color& c) { return !(c.a > 0) && !(c.r + c.g + c.b > 0); };
    std::vector<Color> bled = pixels_;
    std::vector<uint8_t> painted(pixels_.size());
    for (size_t i = 0; i < pixels_.size(); ++i) painted[i] = bare(pixels_[i]) ? 0 : 1;
    std::vector<std::pair<size_t, Color>> changes;
    // Two passes carry the colour two pixels out from the paint.
    for (int pass = 0; pass < 2; ++pass) {
        changes.clear();
        for (int y = 0; y < height_; ++y) {
            const int y0 = std::max(0, y - 1), y1 = std::min(height_ - 1, y + 1);
            for (int x = 0; x < width_; ++x) {
                const size_t at = static_cast<size_t>(y) * width_ + x;
                if (painted[at]) continue;
                const int x0 = std::max(0, x - 1), x1 = std::min(width_ - 1, x + 1);
                bool near = false;  // most bare pixels lie far from paint: a look at the mask settles them
                for (int ny = y0; ny <= y1 && !near; ++ny)
                    for (int nx = x0; nx <= x1 && !near; ++nx)
                        near = painted[static_cast<size_t>(ny) * width_ + nx] != 0;
                if (!near) continue;
                float r = 0, g = 0, b = 0, weight = 0;
                for (int ny = y0; ny <= y1; ++ny) {
                    for (int nx = x0; nx <= x1; ++nx) {
                        const Color& n = bled[static_cast<size_t>(ny) * width_ + nx];
                        // Visible neighbours count by their alpha. Transparent ones with a colour
                        // get a token 0.01, which lets the second pass build on the first while
                        // any solid neighbour still dominates.
                        float w = n.a > 0 ? n.a : (n.r + n.g + n.b > 0 ? 0.01f : 0.f);
                        r += n.r * w, g += n.g * w, b += n.b * w, weight += w;
                    }
                }
                // Alpha stays 0, so the borrowed colour shows only through filtering.
                if (weight > 0) changes.emplace_back(at, Color{r / weight, g / weight, b / weight, 0});
            }
        }
        for (const auto& [at, colour] : changes) {
            bled[at] = colour;
            painted[at] = 1;
        }
    }
    for (size_t i = 0; i < pixels_.size(); ++i) {
        const Color& c = bled[i];
        // Red sits in the lowest byte and alpha in the highest: opaque red packs to 0xFF0000FF.
        sprite->pixels[i] = byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
    }
    if (border)
        for (int i = 0; i < 4; ++i) sprite->border[i] = border[i];
    return sprite;
}

}  // namespace zt
