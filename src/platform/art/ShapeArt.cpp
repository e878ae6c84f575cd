/*
 * Draws plain shapes on a PixelCanvas, turns them into sprites and keeps those in a map for the
 * life of the process. The sized shapes clamp their arguments before building a key from them, so
 * requests that end up equal share one entry. Cached then looks the key up and runs the drawing
 * lambda on a miss. Nothing removes entries, so each new size or colour pair adds a picture that
 * stays.
 */
#include "platform/art/ShapeArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "platform/art/PixelCanvas.h"

namespace zt {
namespace {

// Shared pictures by name: asking twice gives the same sprite, so the renderer uploads each texture once.
std::unordered_map<std::string, SpritePtr>& Cache() {
    static std::unordered_map<std::string, SpritePtr> cache;
    return cache;
}

template <class Make>
SpritePtr Cached(const std::string& key, Make make) {
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    SpritePtr sprite = make();
    cache.emplace(key, sprite);
    return sprite;
}

// The kind leads the key so that equal numbers for different shapes don't collide. Values are kept
// to two decimals, so thicknesses of 1.001 and 1.004 share the picture drawn first.
std::string Key(const char* kind, float a, float b = 0) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s:%.2f:%.2f", kind, a, b);
    return buffer;
}

}  // namespace

SpritePtr ShapeArt::RoundedRect(float radius) {
    radius = std::clamp(std::round(radius), 0.f, 256.f);
    return Cached(Key("RoundedRect", radius), [radius] {
        // Two corners plus four pixels: radius 28 gives side 60 and borders of 29, which leaves a
        // 2-pixel middle for the nine-slice to stretch.
        int side = static_cast<int>(radius) * 2 + 4;
        PixelCanvas canvas(side, side);
        canvas.FillRoundedRect({0, 0, static_cast<float>(side), static_cast<float>(side)}, radius, Color::White());
        float border[4] = {radius + 1, radius + 1, radius + 1, radius + 1};
        return canvas.ToSprite("RoundedRect", border);
    });
}

SpritePtr ShapeArt::RoundedOutline(float radius, float thickness) {
    radius = std::clamp(std::round(radius), 0.f, 256.f);
    thickness = std::clamp(thickness, 1.f, 64.f);
    return Cached(Key("RoundedOutline", radius, thickness), [radius, thickness] {
        // The border must hold whichever is larger, the corner or the line; otherwise a thick
        // outline with a small radius would reach into the stretched middle.
        float edge = std::max(radius, thickness);
        int side = static_cast<int>(edge) * 2 + 4;
        float s = static_cast<float>(side);
        PixelCanvas canvas(side, side);
        canvas.FillRoundedRect({0, 0, s, s}, radius, Color::White());
        canvas.FillRoundedRect({thickness, thickness, s - 2 * thickness, s - 2 * thickness},
                               std::max(0.f, radius - thickness), Paint::Eraser());
        float border[4] = {edge + 1, edge + 1, edge + 1, edge + 1};
        return canvas.ToSprite("RoundedOutline", border);
    });
}

SpritePtr ShapeArt::Circle(int diameter) {
    diameter = std::clamp(diameter, 4, 1024);
    return Cached(Key("Circle", static_cast<float>(diameter)), [diameter] {
        float r = diameter / 2.f;
        PixelCanvas canvas(diameter, diameter);
        canvas.FillCircle({r, r}, r - 0.5f, Color::White());
        return canvas.ToSprite("Circle");
    });
}

SpritePtr ShapeArt::Ring(int diameter, float thickness) {
    diameter = std::clamp(diameter, 4, 1024);
    thickness = std::clamp(thickness, 0.01f, 1.f);
    return Cached(Key("Ring", static_cast<float>(diameter), thickness), [diameter, thickness] {
        float r = diameter / 2.f - 0.5f;
        PixelCanvas canvas(diameter, diameter);
        // Thickness is a share of the radius: 256 and 0.16 give an outer radius of 127.5 and an
        // inner one of 107.1.
        canvas.FillRing({diameter / 2.f, diameter / 2.f}, r, r * (1 - thickness), Color::White());
        return canvas.ToSprite("Ring");
    });
}

SpritePtr ShapeArt::SoftShadow(float radius, float blur) {
    radius = std::clamp(std::round(radius), 0.f, 128.f);
    blur = std::clamp(std::round(blur), 1.f, 128.f);
    return Cached(Key("SoftShadow", radius, blur), [radius, blur] {
        float edge = radius + blur;
        int side = static_cast<int>(edge) * 2 + 4;
        float s = static_cast<float>(side);
        PixelCanvas canvas(side, side);
        // Half the solid shape's side, leaving room for the blur and one clear pixel: radius 28
        // and blur 20 give side 100 and h 29.
        float cx = s / 2, cy = s / 2, h = s / 2 - blur - 1;
        float r = std::min(radius, h);
        // Coverage falls from full at the shape's edge to none `blur` pixels out.
        canvas.Fill(
            [=](float x, float y) {
                // Signed distance to a rounded box: fabs folds the four quadrants into one, the
                // Hypot term measures outside the corner and the min term goes negative inside.
                float qx = std::fabs(x - cx) - h + r, qy = std::fabs(y - cy) - h + r;
                float d = Hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - r;
                float t = std::clamp(d / blur, 0.f, 1.f);
                return 0.5f - (1 - t) * (1 - t);  // coverage (1 - t)^2: eases out towards the outer edge
            },
            {0, 0, s, s}, Color(0, 0, 0, 0.28f));
        float border[4] = {edge + 1, edge + 1, edge + 1, edge + 1};
        return canvas.ToSprite("SoftShadow", border);
    });
}

SpritePtr ShapeArt::VerticalGradient(Color top, Color bottom) {
    char key[128];
    std::snprintf(key, sizeof key, "Gradient:%.3f,%.3f,%.3f,%.3f:%.3f,%.3f,%.3f,%.3f", top.r, top.g, top.b, top.a,
                  bottom.r, bottom.g, bottom.b, bottom.a);
    return Cached(key, [top, bottom] {
        PixelCanvas canvas(4, 256);
        // A constant -1 counts as well inside the shape, so the whole canvas is covered and only
        // the paint varies.
        canvas.Fill([](float, float) { return -1.f; }, {0, 0, 4, 256}, Paint::Gradient(top, bottom, 0, 256));
        return canvas.ToSprite("VerticalGradient");
    });
}

}  // namespace zt
