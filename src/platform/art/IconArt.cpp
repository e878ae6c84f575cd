/*
 * Paints a fixed set of icons as white shapes and hands them out as shared sprites. Get looks in a
 * cache by icon and pixel size; on a miss it stores a sprite that carries a make function, without
 * drawing yet. When make runs, it opens a PixelCanvas scaled to the 100-unit grid, lets Draw paint
 * the shapes and moves the pixels out. Draw works from back to front, because an eraser cuts just
 * what is already painted. A new icon needs an enum value, a case in Draw and a name at the same
 * position in Name.
 */
#include "platform/art/IconArt.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/art/PixelCanvas.h"

namespace zt {
namespace {

// Every icon is drawn on a 100 x 100 design grid (y down) with strokes about 9 units wide.
constexpr float kStroke = 9;
const Color kInk = Color::White();
// Translucent white for a part that lies behind: it is painted before the kInk part, which then
// covers the overlap at full strength.
const Color kHalf = Color(1, 1, 1, 0.55f);

// Turns the four corners about the centre; with y down, a positive angle turns clockwise on
// screen. The corners follow the outline in order, because FillPolygon joins neighbours and a
// crossed order would give a bow tie. With half sizes 8 and 44 about (50, 50) at 90 degrees,
// corner (-8, -44) lands on (94, 42).
std::vector<Vec2> RotatedBox(Vec2 centre, float halfWidth, float halfHeight, float degrees) {
    float r = degrees * 3.14159265358979f / 180.f;
    float cs = std::cos(r), sn = std::sin(r);
    std::vector<Vec2> points;
    for (Vec2 corner : {Vec2{-halfWidth, -halfHeight}, Vec2{halfWidth, -halfHeight}, Vec2{halfWidth, halfHeight},
                        Vec2{-halfWidth, halfHeight}})
        points.push_back({centre.x + corner.x * cs - corner.y * sn, centre.y + corner.x * sn + corner.y * cs});
    return points;
}

// Shared by SoundOn and SoundOff. The shape ends at x = 50, which leaves the right half free for
// the waves or the cross.
void DrawSpeaker(PixelCanvas& c) {
    c.FillPolygon({{10, 38}, {28, 38}, {50, 18}, {50, 82}, {28, 62}, {10, 62}}, kInk);
    // Covers the polygon's sharp left corners at x = 10, so that end looks rounded.
    c.FillRoundedRect({8, 37, 22, 26}, 4, kInk);
}

void DrawNote(PixelCanvas& c) {
    c.FillEllipse({30, 76}, {13, 10}, kInk);
    c.FillEllipse({72, 68}, {13, 10}, kInk);
    c.StrokeLine({40, 76}, {40, 22}, 8, kInk);
    c.StrokeLine({82, 68}, {82, 14}, 8, kInk);
    // The beam runs from x = 36 to 86, the outer edges of the two 8-wide stems at 40 and 82, and
    // so hides their round caps.
    c.FillPolygon({{36, 18}, {86, 8}, {86, 26}, {36, 36}}, kInk);
}

// Coordinates assume that the canvas unit maps 100 design units to the picture's width. There is
// no default case, so a compiler can warn about an icon left without a drawing.
void Draw(Icon icon, PixelCanvas& c) {
    switch (icon) {
        case Icon::BackArrow:
            c.StrokeLine({22, 50}, {82, 50}, kStroke, kInk);
            c.StrokePolyline({{48, 22}, {20, 50}, {48, 78}}, kStroke, kInk);
            break;
        case Icon::Close:
            c.StrokeLine({24, 24}, {76, 76}, kStroke, kInk);
            c.StrokeLine({76, 24}, {24, 76}, kStroke, kInk);
            break;
        case Icon::Check:
            c.StrokePolyline({{20, 52}, {41, 73}, {80, 30}}, kStroke + 2, kInk);
            break;
        case Icon::Cross:
            c.FillCircle({50, 50}, 44, kInk);
            c.StrokeLine({34, 34}, {66, 66}, kStroke, Paint::Eraser());
            c.StrokeLine({66, 34}, {34, 66}, kStroke, Paint::Eraser());
            break;
        case Icon::Info:
            c.FillCircle({50, 50}, 44, kInk);
            c.FillCircle({50, 29}, 6.5f, Paint::Eraser());
            c.FillRoundedRect({44, 42, 12, 34}, 4, Paint::Eraser());
            break;
        case Icon::Wallet:
            c.FillRoundedRect({18, 14, 58, 16}, 5, kHalf);
            c.FillRoundedRect({8, 24, 84, 62}, 11, kInk);
            // The cut runs to x = 98, past the body's edge at 92, so the notch is open on the
            // right; the smaller tab is then painted inside it.
            c.FillRoundedRect({58, 42, 40, 26}, 9, Paint::Eraser());
            c.FillRoundedRect({64, 47, 30, 16}, 6, kInk);
            c.FillCircle({72, 55}, 4, Paint::Eraser());
            break;
        case Icon::Coin: {
            // A coin with an engraved rim and rupee sign (cut out, so the tint shows the metal and the backdrop
            // shows the engraving).
            c.FillCircle({50, 50}, 45, kInk);
            c.FillRing({50, 50}, 38, 34.5f, Paint::Eraser());
            Paint cut = Paint::Eraser();
            c.StrokeLine({37, 33}, {63, 33}, 6, cut);
            c.StrokeLine({37, 44}, {63, 44}, 6, cut);
            // Sweeps clockwise from 12 to 6 o'clock, so it starts at (45, 33) on the top bar and
            // ends at (45, 55) on the lowest one. Moving a bar means changing the centre or radius
            // too.
            c.StrokeArc({45, 44}, 11, 6, 0, 180, cut);
            c.StrokeLine({37, 55}, {45, 55}, 6, cut);
            c.StrokeLine({41, 56}, {60, 71}, 6.5f, cut);
            break;
        }
        case Icon::Rupee:
            c.StrokeLine({26, 16}, {76, 16}, kStroke, kInk);
            c.StrokeLine({26, 36}, {76, 36}, kStroke, kInk);
            c.StrokeArc({40, 36}, 20, kStroke, 0, 180, kInk);
            c.StrokeLine({26, 56}, {40, 56}, kStroke, kInk);
            c.StrokeLine({32, 58}, {68, 88}, kStroke + 1, kInk);
            break;
        case Icon::Home:
            c.FillPolygon({{50, 10}, {92, 48}, {82, 48}, {82, 88}, {18, 88}, {18, 48}, {8, 48}}, kInk);
            // The door reaches y = 90, below the wall's foot at 88, so it stays open at the
            // bottom.
            c.FillRoundedRect({41, 60, 18, 30}, 4, Paint::Eraser());
            break;
        case Icon::Store:
            // 270 to 450 goes from 9 o'clock over the top to 3 o'clock; the end is given past 360
            // because the sweep is measured as to minus from. The box painted next hides both
            // ends.
            c.StrokeArc({50, 34}, 16, 7, 270, 450, kInk);
            c.FillRoundedRect({14, 32, 72, 58}, 9, kInk);
            c.FillCircle({36, 46}, 4, Paint::Eraser());
            c.FillCircle({64, 46}, 4, Paint::Eraser());
            break;
        case Icon::Profile:
            c.FillCircle({50, 31}, 19, kInk);
            c.FillRoundedRect({14, 58, 72, 36}, 18, kInk);
            break;
        case Icon::Leaderboard:
            c.FillRoundedRect({10, 50, 24, 40}, 4, kInk);
            c.FillRoundedRect({38, 22, 24, 68}, 4, kInk);
            c.FillRoundedRect({66, 38, 24, 52}, 4, kInk);
            c.FillPolygon(
                {{50, 30}, {53, 37}, {60, 37}, {54, 42}, {56, 49}, {50, 45}, {44, 49}, {46, 42}, {40, 37}, {47, 37}},
                Paint::Eraser());
            break;
        case Icon::Settings:
            // Each bar passes through the centre and reaches 44 units both ways, so it shows as
            // two opposite teeth beyond the 33-unit disc.
            for (int i = 0; i < 8; ++i) c.FillPolygon(RotatedBox({50, 50}, 8, 44, i * 45.f), kInk);
            c.FillCircle({50, 50}, 33, kInk);
            c.FillCircle({50, 50}, 13, Paint::Eraser());
            break;
        case Icon::Trophy:
            c.StrokeArc({22, 34}, 12, 7, 180, 360, kInk);
            c.StrokeArc({78, 34}, 12, 7, 0, 180, kInk);
            c.FillRoundedRect({22, 12, 56, 12}, 3, kInk);
            // The lower half of a disc, 3 to 9 o'clock. Its flat top at y = 20 lies under the rim,
            // and its lowest point at 48 overlaps the stem, which starts at 46.
            c.FillSector({50, 20}, 28, 90, 270, kInk);
            c.FillRoundedRect({44, 46, 12, 22}, 2, kInk);
            c.FillRoundedRect({28, 70, 44, 8}, 3, kInk);
            c.FillRoundedRect({22, 80, 56, 10}, 3, kInk);
            break;
        case Icon::Shield:
            c.FillPolygon(
                {{50, 6}, {86, 19}, {85, 44}, {80, 62}, {68, 78}, {50, 94}, {32, 78}, {20, 62}, {15, 44}, {14, 19}},
                kInk);
            c.StrokePolyline({{32, 50}, {45, 63}, {68, 38}}, kStroke, Paint::Eraser());
            break;
        case Icon::Bank:
            c.FillPolygon({{50, 6}, {94, 30}, {6, 30}}, kInk);
            c.FillRoundedRect({8, 30, 84, 8}, 2, kInk);
            for (float x : {16.f, 36.f, 56.f, 76.f}) c.FillRoundedRect({x, 42, 8, 34}, 2, kInk);
            c.FillRoundedRect({8, 80, 84, 12}, 3, kInk);
            c.FillCircle({50, 21}, 4, Paint::Eraser());
            break;
        case Icon::Upi:
            c.FillPolygon({{30, 12}, {66, 50}, {30, 88}, {42, 50}}, kHalf);
            c.FillPolygon({{50, 12}, {86, 50}, {50, 88}, {62, 50}}, kInk);
            break;
        case Icon::Share:
            c.StrokeLine({28, 50}, {72, 22}, 7, kInk);
            c.StrokeLine({28, 50}, {72, 78}, 7, kInk);
            c.FillCircle({72, 22}, 13, kInk);
            c.FillCircle({28, 50}, 13, kInk);
            c.FillCircle({72, 78}, 13, kInk);
            break;
        case Icon::SoundOn:
            DrawSpeaker(c);
            c.StrokeArc({52, 50}, 15, 7, 45, 135, kInk);
            c.StrokeArc({52, 50}, 31, 7, 45, 135, kInk);
            break;
        case Icon::SoundOff:
            DrawSpeaker(c);
            c.StrokeLine({64, 36}, {90, 64}, 8, kInk);
            c.StrokeLine({90, 36}, {64, 64}, 8, kInk);
            break;
        case Icon::MusicOn:
            DrawNote(c);
            break;
        case Icon::MusicOff:
            DrawNote(c);
            // A 16-wide cut under a 7-wide bar leaves a clear gap of 4.5 units on each side, which
            // keeps the bar readable against the note.
            c.StrokeLine({12, 12}, {90, 90}, 16, Paint::Eraser());
            c.StrokeLine({14, 14}, {88, 88}, 7, kInk);
            break;
        case Icon::Spinner: {
            // A comet: an arc whose tail fades out, so turning it reads as motion. The fade is applied after the
            // arc is drawn (an eraser whose strength follows the angle), so the stroke has no seams.
            c.StrokeArc({50, 50}, 40, 11, 0, 300, kInk);
            // Fill passes positions in pixels, so the design centre (50, 50) has to be scaled by
            // the unit.
            float u = c.Unit();
            c.Fill(
                [u](float x, float y) {
                    float dx = x - 50 * u, dy = y - 50 * u;
                    float angle = std::atan2(dx, -dy) * 180.f / 3.14159265f;
                    if (angle < 0) angle += 360.f;
                    // The round cap at the start of the arc spills back to angles just below 360.
                    // Strength 0 there matches the faint tail; without it the cap would show at
                    // full brightness.
                    float strength = angle > 330.f ? 0.f : std::min(1.f, angle / 300.f);
                    float keep = 0.08f + 0.92f * strength * strength;
                    // Fill takes 0.5 minus this value as coverage, so the result is exactly 1 -
                    // keep. At 150 degrees strength is 0.5, keep is 0.31 and 69% of the alpha
                    // goes.
                    return 0.5f - (1.f - keep);  // erases 1 - keep of the alpha
                },
                {0, 0, 100, 100}, Paint::Eraser());
            break;
        }
        // Not a picture; Get returns null for it before a sprite is made.
        case Icon::Count:
            break;
    }
}

}  // namespace

// The table is indexed by enum value, so its order must follow the enum and not the cases in Draw.
// Count and values beyond it give "Unknown".
std::string_view IconArt::Name(Icon icon) {
    static constexpr std::string_view kNames[] = {"BackArrow", "Close",    "Wallet",      "Coin",     "Rupee",  "Home",
                                                  "Store",     "Profile",  "Leaderboard", "Settings", "Trophy", "Check",
                                                  "Cross",     "Info",     "Shield",      "Bank",     "Upi",    "Share",
                                                  "SoundOn",   "SoundOff", "MusicOn",     "MusicOff", "Spinner"};
    auto index = static_cast<size_t>(icon);
    return index < std::size(kNames) ? kNames[index] : "Unknown";
}

SpritePtr IconArt::Get(Icon icon, int size) {
    static std::map<std::pair<int, int>, SpritePtr> cache;
    if (icon == Icon::Count) return nullptr;
    // Clamped before the key is built, so sizes 3 and 8 share one entry.
    size = std::clamp(size, 8, 1024);
    auto key = std::make_pair(static_cast<int>(icon), size);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    // Drawn when first shown, and again only if its texture must be made anew: the texture is the one copy kept.
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "Icon:" + std::string(Name(icon));
    sprite->width = sprite->height = size;
    // Captures by value, so it can run at a later time without relying on this call's variables.
    sprite->make = [icon, size] {
        // At size 128 a design unit is 1.28 pixels and a 9-unit stroke is about 11.5 pixels wide.
        PixelCanvas canvas(size, size, size / 100.f);
        Draw(icon, canvas);
        return std::move(canvas.ToSprite("")->pixels);
    };
    cache.emplace(key, sprite);
    return sprite;
}

}  // namespace zt
