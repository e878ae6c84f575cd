/*
 * Paints the table's pictures pixel by pixel with PixelCanvas and hands them out as sprites. Each
 * public picture method builds a text key and passes it with a drawing lambda to Cached, which
 * runs the lambda on the first request for that key and afterwards returns the stored sprite.
 * Shapes are painted back to front, so the order of the fill calls decides what stays visible.
 * Board takes its squares from BoardGeometry, while ToColor turns a seat's colour into the theme's
 * colour for the board and the tokens.
 */
#include "ludo/LudoArt.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "ludo/rules/BoardColorsUtils.h"
#include "ludo/rules/BoardGeometry.h"
#include "platform/art/PixelCanvas.h"
#include "platform/art/Theme.h"

namespace zt::ludo {
namespace {

constexpr float kPi = 3.14159265f;

// Blends from a (t = 0) to b (t = 1). The result is opaque whatever alpha the inputs had.
Color Mix(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), 1.0f};
}

// Walks ten corners in steps of 36 degrees, alternating the outer and the inner radius. It starts
// at -90 degrees, which is straight up because y grows downwards on the canvas: centre {64, 62}
// with outer 34 puts the first tip at {64, 28}.
std::vector<Vec2> Star(Vec2 centre, float outer, float inner) {
    std::vector<Vec2> points;
    for (int i = 0; i < 10; ++i) {
        const float r = (i % 2 == 0) ? outer : inner;
        const float angle = -kPi / 2 + i * kPi / 5;
        points.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
    }
    return points;
}

// Every lambda has its own type, so each call site gets its own instantiation and with it its own
// static map; equal keys from two methods could not collide. Entries are not removed, and the map
// has no lock, which is why calls must stay on one thread. A key has to name everything the
// lambda's drawing depends on, or a later request gets the wrong picture.
template <class Make>
SpritePtr Cached(const std::string& key, Make make) {
    static std::map<std::string, SpritePtr> cache;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    SpritePtr sprite = make();
    cache.emplace(key, sprite);
    return sprite;
}

}  // namespace

Color LudoArt::ToColor(BoardColors color) {
    switch (color) {
        case BoardColors::Yellow:
            return Theme::LudoSeats::Yellow;
        case BoardColors::Green:
            return Theme::LudoSeats::Green;
        case BoardColors::Red:
            return Theme::LudoSeats::Red;
        case BoardColors::Blue:
            return Theme::LudoSeats::Blue;
    }
    // Reached only by a value outside the four enumerators. The switch has no default label, so a
    // compiler can warn when a new colour is left out.
    return Color::White();
}

SpritePtr LudoArt::Board(const std::array<BoardColors, kSectionCount>& sectionColors) {
    std::string key = "Board";
    // The order of the colours is part of the key, so the same four colours turned round the table
    // make a different picture.
    for (BoardColors c : sectionColors) key += std::to_string(static_cast<int>(c));
    return Cached(key, [&] {
        constexpr int n = BoardGeometry::kGridSize;
        constexpr float u = kCellPixels;
        PixelCanvas canvas(n * kCellPixels, n * kCellPixels);
        const Color line = Theme::Ludo::BoardLine;
        const Color white = Color::White();
        // The whole picture starts in the line colour. Squares are then inset by 1.5 pixels on
        // each side, so a 64 pixel cell is filled 61 wide and a 3 pixel line remains between
        // neighbours.
        canvas.FillRoundedRect({0, 0, n * u, n * u}, 10, line);
        auto cellRect = [&](GridCell cell, float inset) {
            return Rect{cell.col * u + inset, cell.row * u + inset, u - 2 * inset, u - 2 * inset};
        };
        // Every square of the arms, white first.
        for (int row = 0; row < n; ++row) {
            for (int col = 0; col < n; ++col) {
                // The 6 to 8 band and the 7.5 centre further down are fixed numbers that fit a
                // grid of 15 cells. The band also covers the middle 3 by 3 block, which the
                // triangles paint over later.
                const bool arm = (col >= 6 && col <= 8) || (row >= 6 && row <= 8);
                if (arm) canvas.FillRoundedRect(cellRect({col, row}, 1.5f), 4, white);
            }
        }
        for (int s = 0; s < kSectionCount; ++s) {
            const Color color = ToColor(sectionColors[s]);
            const Color light = Mix(color, white, 0.55f);
            const GridCell origin = BoardGeometry::BaseOrigin(s);
            // The base corner: colour, a white inner square and four slots.
            canvas.FillRoundedRect({origin.col * u + 2, origin.row * u + 2, 6 * u - 4, 6 * u - 4}, 18, color);
            // One cell in and four cells wide, this leaves a coloured border one cell thick inside
            // the six-cell corner.
            canvas.FillRoundedRect({(origin.col + 1) * u, (origin.row + 1) * u, 4 * u, 4 * u}, 22, white);
            for (int slot = 0; slot < kTokensPerPlayer; ++slot) {
                const GridPoint p = BoardGeometry::BaseSlotCenter(s, slot);
                canvas.FillCircle({p.x * u, p.y * u}, u * 0.42f, light);
                canvas.FillRing({p.x * u, p.y * u}, u * 0.42f, u * 0.36f, color);
            }
            // Start square, home column.
            canvas.FillRoundedRect(cellRect(BoardGeometry::PathCell(s, 1), 1.5f), 4, color);
            // These five squares were painted white with the arms, so the colour has to come after
            // that pass.
            for (int index = 52; index <= 56; ++index) {
                canvas.FillRoundedRect(cellRect(BoardGeometry::PathCell(s, index), 1.5f), 4, color);
            }
        }
        // Star squares.
        for (int tile = 0; tile < BoardGeometry::kFirstHomeColumnTileId; ++tile) {
            if (BoardGeometry::TypeOf(tile) != TileType::Safe) continue;
            const GridCell cell = BoardGeometry::TileCell(tile);
            const Vec2 c{(cell.col + 0.5f) * u, (cell.row + 0.5f) * u};
            // Start squares already carry their section's colour, so their star is white; the
            // other safe squares are white and need the darker theme colour. Drawing stars after
            // the sections keeps the start squares' fill from covering them.
            const bool start = tile % 13 == 0;
            canvas.FillPolygon(Star(c, u * 0.36f, u * 0.15f), start ? white : Theme::Ludo::SafeStar);
        }
        // The centre: four triangles pointing at the home columns.
        const Vec2 mid{7.5f * u, 7.5f * u};
        const Vec2 tl{6 * u, 6 * u}, tr{9 * u, 6 * u}, bl{6 * u, 9 * u}, br{9 * u, 9 * u};
        // Section 0 takes the bottom triangle, 1 the left, 2 the top and 3 the right. This order
        // must agree with the side on which BoardGeometry puts each section's home column.
        canvas.FillPolygon({bl, br, mid}, ToColor(sectionColors[0]));
        canvas.FillPolygon({tl, bl, mid}, ToColor(sectionColors[1]));
        canvas.FillPolygon({tl, tr, mid}, ToColor(sectionColors[2]));
        canvas.FillPolygon({tr, br, mid}, ToColor(sectionColors[3]));
        return canvas.ToSprite(key);
    });
}

SpritePtr LudoArt::Token(BoardColors color) {
    return Cached("Token" + std::string(BoardColorsUtils::Name(color)), [color] {
        constexpr int size = 96;
        PixelCanvas canvas(size, size);
        const Color c = ToColor(color);
        const Color dark = Mix(c, Color::Black(), 0.45f);
        canvas.FillEllipse({48, 84}, {30, 9}, Color::Black().WithAlpha(0.35f));
        // The white disc sits 2 pixels higher than this dark one, so the rim is 7 pixels thick at
        // the bottom (82 against 75) and 3 at the top (9 against 6), which makes the token look
        // raised.
        canvas.FillCircle({48, 44}, 38, dark);
        canvas.FillCircle({48, 42}, 33, Color::White());
        canvas.FillCircle({48, 42}, 27, c);
        canvas.FillCircle({40, 33}, 8, Color::White().WithAlpha(0.55f));
        return canvas.ToSprite(std::string(BoardColorsUtils::Name(color)));
    });
}

SpritePtr LudoArt::TokenGlow() {
    return Cached("TokenGlow", [] {
        constexpr int size = 128;
        PixelCanvas canvas(size, size);
        // Eight touching rings, each 2 pixels wide, grow stronger inwards: alpha 0.12 for 62 to
        // 60, up to 0.68 for 48 to 46. The white ring then continues from 46.
        for (int i = 0; i < 8; ++i) {
            canvas.FillRing({64, 64}, 62 - i * 2.0f, 60 - i * 2.0f, Theme::Ludo::Glow.WithAlpha(0.12f + i * 0.08f));
        }
        canvas.FillRing({64, 64}, 46, 40, Color::White().WithAlpha(0.95f));
        return canvas.ToSprite("TokenGlow");
    });
}

SpritePtr LudoArt::DiceFace(int value) {
    return Cached("Dice" + std::to_string(value), [value] {
        constexpr int size = 128;
        PixelCanvas canvas(size, size);
        canvas.FillRoundedRect({4, 8, 120, 118}, 24, Color::Black().WithAlpha(0.3f));
        canvas.FillRoundedRect({4, 2, 120, 118}, 24, Color::White());
        const Color pip = value == 1 ? Theme::Ludo::DiceRedPip : Theme::Colors::SurfaceDark;
        // Pips sit on a three by three grid with 30 pixels between columns and rows.
        const float a = 32, m = 62, b = 92;
        std::vector<Vec2> pips;
        switch (value) {
            case 1:
                pips = {{m, m}};
                break;
            case 2:
                pips = {{a, a}, {b, b}};
                break;
            case 3:
                pips = {{a, a}, {m, m}, {b, b}};
                break;
            case 4:
                pips = {{a, a}, {b, a}, {a, b}, {b, b}};
                break;
            case 5:
                pips = {{a, a}, {b, a}, {m, m}, {a, b}, {b, b}};
                break;
            case 6:
                pips = {{a, a}, {b, a}, {a, m}, {b, m}, {a, b}, {b, b}};
                break;
            default:
                break;
        }
        for (Vec2 p : pips) canvas.FillCircle(p, value == 1 ? 16 : 11, pip);
        // No pips means the value was outside 1 to 6, and the star marks the idle face. Each such
        // value is cached under its own key.
        if (pips.empty()) canvas.FillPolygon(Star({64, 62}, 34, 15), Theme::Colors::Accent);
        return canvas.ToSprite("DiceFace" + std::to_string(value));
    });
}

SpritePtr LudoArt::DiceRolling() {
    return Cached("DiceRolling", [] {
        constexpr int size = 128;
        PixelCanvas canvas(size, size);
        // A faint copy shifted 10 pixels right and down lies behind the die and, with the arc,
        // suggests movement.
        canvas.FillRoundedRect({14, 14, 100, 100}, 22, Color::White().WithAlpha(0.35f));
        canvas.FillRoundedRect({4, 4, 100, 100}, 22, Color::White());
        for (Vec2 p : {Vec2{30, 30}, Vec2{78, 30}, Vec2{54, 54}, Vec2{30, 78}, Vec2{78, 78}}) {
            canvas.FillCircle(p, 9, Theme::Colors::SurfaceDark);
        }
        canvas.StrokeArc({64, 64}, 58, 5, 200, 320, Color::White().WithAlpha(0.8f));
        return canvas.ToSprite("DiceRolling");
    });
}

SpritePtr LudoArt::Hand() {
    return Cached("Hand", [] {
        constexpr int size = 96;
        PixelCanvas canvas(size, size);
        // An arrow pointing left, at the dice.
        canvas.FillPolygon({{6, 48}, {46, 12}, {46, 34}, {90, 34}, {90, 62}, {46, 62}, {46, 84}},
                           Theme::Colors::Accent);
        // The outline repeats the first point at the end so that the line closes at the arrow's
        // tip.
        canvas.StrokePolyline({{6, 48}, {46, 12}, {46, 34}, {90, 34}, {90, 62}, {46, 62}, {46, 84}, {6, 48}}, 4,
                              Theme::Ludo::HandOutline);
        return canvas.ToSprite("Hand");
    });
}

SpritePtr LudoArt::Skull() {
    return Cached("Skull", [] {
        constexpr int size = 128;
        PixelCanvas canvas(size, size);
        canvas.FillCircle({64, 54}, 44, Color::White());
        // The jaw overlaps the round head to form one white shape, so the eyes, nose and teeth
        // must be drawn after both.
        canvas.FillRoundedRect({36, 70, 56, 40}, 10, Color::White());
        canvas.FillCircle({46, 54}, 12, Theme::Colors::TextPrimary);
        canvas.FillCircle({82, 54}, 12, Theme::Colors::TextPrimary);
        canvas.FillPolygon({{64, 66}, {56, 82}, {72, 82}}, Theme::Colors::TextPrimary);
        for (float x : {48.f, 64.f, 80.f}) canvas.StrokeLine({x, 92}, {x, 108}, 4, Theme::Colors::TextPrimary);
        return canvas.ToSprite("Skull");
    });
}

SpritePtr LudoArt::MissMark(Mark mark) {
    const bool missed = mark == Mark::Missed;
    return Cached(missed ? "Miss1" : "Miss0", [missed] {
        constexpr int size = 48;
        PixelCanvas canvas(size, size);
        canvas.FillCircle({24, 24}, 21, missed ? Theme::Colors::Danger : Color::White().WithAlpha(0.35f));
        if (missed) {
            canvas.StrokeLine({15, 15}, {33, 33}, 5, Color::White());
            canvas.StrokeLine({33, 15}, {15, 33}, 5, Color::White());
        }
        return canvas.ToSprite(missed ? "MissImage" : "MissEmpty");
    });
}

SpritePtr LudoArt::Reaction(int index) {
    return Cached("Reaction" + std::to_string(index), [index] {
        constexpr int size = 128;
        PixelCanvas canvas(size, size);
        static constexpr Color kFaces[kReactionCount] = {Theme::Colors::Accent,       Theme::Ludo::ReactionOrange,
                                                         Theme::Ludo::ReactionSky,    Theme::Colors::Danger,
                                                         Theme::Ludo::ReactionViolet, Theme::Colors::Success};
        const Color dark = Theme::Ludo::ReactionFeatures;
        // The double remainder keeps the table index in range for negative numbers too: -1 gives 5
        // and 7 gives 1. The features below go by the index itself, so a number outside 0 to 4
        // gets the star.
        canvas.FillCircle({64, 64}, 58, kFaces[((index % kReactionCount) + kReactionCount) % kReactionCount]);
        canvas.FillCircle({44, 50}, 8, dark);
        canvas.FillCircle({84, 50}, 8, dark);
        // Arc angles count from the top: 100 to 260 passes through the bottom at 180 and curves as
        // a smile, while 290 to 430 passes through the top at 360 and curves as a frown.
        switch (index) {
            case 0:
                canvas.StrokeArc({64, 70}, 26, 7, 100, 260, dark);
                break;  // smile
            case 1:
                canvas.FillEllipse({64, 88}, {18, 14}, dark);
                break;  // wow
            case 2:
                canvas.StrokeArc({64, 100}, 22, 7, 290, 430, dark);
                break;  // sad
            case 3:
                canvas.StrokeLine({42, 92}, {86, 92}, 7, dark);
                break;  // cross
            case 4:
                canvas.StrokeArc({64, 66}, 30, 9, 95, 265, dark);
                break;  // laugh
            default:
                canvas.FillPolygon(Star({64, 86}, 18, 8), dark);
                break;  // star
        }
        return canvas.ToSprite("Reaction" + std::to_string(index));
    });
}

}  // namespace zt::ludo
