/*
 * Paints the avatar catalogue in code, from circles, ellipses, polygons and arcs, and hands it out
 * as shared sprites. Pictures builds the list once, with a `make` function in each sprite; running
 * that function creates a canvas, lets Draw choose the figure for the index, and cuts the result
 * to a circle. The figures rely on painting order, since later shapes cover earlier ones.
 * Positions are in a 100-unit grid that the canvas scales to the picture size.
 */
#include "platform/art/AvatarArt.h"

#include <cmath>
#include <string>

#include "platform/art/PixelCanvas.h"

namespace zt {
namespace {

// Design grid 100 x 100 (y down); the picture is cut to the circle of radius 50 at the centre.
constexpr Color kOutlineDark = Color::Hex(0x2B2233);
constexpr Color kWhite = Color::Hex(0xFFFFFF);
// The low alpha lets the skin or fur beneath tint the cheeks, so one blush colour serves people
// and animals alike.
constexpr Color kBlush = Color(0.96f, 0.45f, 0.5f, 0.35f);

// The look of one human avatar. Draw fills it by position, so reordering the fields would silently
// change the pictures: in `H::Bald, false, true` the last two values mean no glasses, but a beard.
struct Person {
    Color skin;
    Color hair;
    Color shirt;
    enum class Hair { Short, Long, Bun, Curly, Cap, Bald, Spiky, Bob } style;
    bool glasses = false;
    bool beard = false;
};

// `spread` is the distance of each eye from the middle line, not between the eyes: 8.5 puts them
// at x 41.5 and 58.5. Both highlights shift up and to the right, by 1.12 for size 3.2, so the
// light seems to come from one side.
void Eyes(PixelCanvas& c, float y, float spread, float size, Color color = kOutlineDark) {
    c.FillCircle({50 - spread, y}, size, color);
    c.FillCircle({50 + spread, y}, size, color);
    c.FillCircle({50 - spread + size * 0.35f, y - size * 0.35f}, size * 0.3f, kWhite);
    c.FillCircle({50 + spread + size * 0.35f, y - size * 0.35f}, size * 0.3f, kWhite);
}

// `width` is the radius of the arc, whose centre is raised above `y`. With y 60 and width 7 the
// centre lies at 55.8 and the lowest point at 62.8. Arc angles run clockwise from the top, so 130
// to 230 is centred on the bottom.
void Smile(PixelCanvas& c, float y, float width, Color color = kOutlineDark) {
    c.StrokeArc({50, y - width * 0.6f}, width, 3.2f, 130, 230, color);
}

// Paints from back to front: hair behind the body, shirt and neck, ears, head, hair on top, then
// the face and the glasses. Moving a step changes what it hides.
void DrawPerson(PixelCanvas& c, const Person& p) {
    Color shadowSkin = Lerp(p.skin, Color::Black(), 0.12f);
    // Long hair falls behind the shoulders.
    if (p.style == Person::Hair::Long) c.FillRoundedRect({24, 30, 52, 58}, 22, p.hair);
    // The bob's panel ends at y 70, above the shirt's top at 74, whereas the long one reaches 88
    // and is partly covered by the shirt.
    if (p.style == Person::Hair::Bob) c.FillRoundedRect({25, 26, 50, 44}, 20, p.hair);
    // Shoulders and neck.
    c.FillEllipse({50, 104}, {40, 30}, p.shirt);
    // The neck runs from y 60 to 78. The head, which reaches down to 68, hides its upper end, and
    // the darker collar painted next hides its lower end.
    c.FillRoundedRect({43, 60, 14, 18}, 5, shadowSkin);
    c.FillEllipse({50, 76}, {10, 5}, Lerp(p.shirt, Color::Black(), 0.15f));
    // Ears and head.
    c.FillCircle({28.5f, 47}, 5.5f, shadowSkin);
    // The ears are centred close to the head's edges at x 29 and 71, so the head painted next
    // leaves only their outer halves visible.
    c.FillCircle({71.5f, 47}, 5.5f, shadowSkin);
    c.FillEllipse({50, 45}, {21, 23}, p.skin);
    // Hair on top.
    switch (p.style) {
        case Person::Hair::Short:
            // 270 to 450 is the upper half, from left over the top to right; the end is written as
            // 450 rather than 90 so that it stays larger than the start.
            c.FillSector({50, 40}, 23, 270, 450, p.hair);
            c.FillEllipse({44, 27}, {18, 8}, p.hair);
            break;
        case Person::Hair::Long:
        // Long hair and the bob share this top; only the panel painted behind the head tells them
        // apart.
        case Person::Hair::Bob:
            c.FillSector({50, 42}, 24, 270, 450, p.hair);
            c.FillEllipse({58, 26}, {16, 9}, p.hair);
            break;
        case Person::Hair::Bun:
            // The bun reaches down to y 26 and the hair cap starts at 18, so the two overlap
            // without a gap.
            c.FillCircle({50, 16}, 10, p.hair);
            c.FillSector({50, 41}, 23, 270, 450, p.hair);
            break;
        case Person::Hair::Curly:
            for (int i = 0; i < 7; ++i) {
                // These are plain cosine and sine angles with y down, unlike the sector angles
                // above: 270 is the top. The seven curls go from 200 to 338 degrees, and the
                // middle one, at 269, sits almost exactly above the face.
                float a = (200 + i * 23) * 3.14159265f / 180.f;
                c.FillCircle({50 + std::cos(a) * 19, 40 + std::sin(a) * 17}, 9, p.hair);
            }
            break;
        case Person::Hair::Cap:
            c.FillSector({50, 38}, 23, 270, 450, p.hair);
            // For this style `hair` is the colour of the cap. The peak spans x 44 to 80, off
            // centre, so the cap points to the right.
            c.FillRoundedRect({44, 30, 36, 7}, 3.5f, Lerp(p.hair, Color::Black(), 0.25f));
            c.FillCircle({50, 15.5f}, 3, Lerp(p.hair, kWhite, 0.5f));
            break;
        case Person::Hair::Bald:
            // Only a faint gleam is painted here; a bald person's `hair` colour shows only in the
            // beard.
            c.FillEllipse({42, 28}, {7, 3}, Color(1, 1, 1, 0.35f));
            break;
        case Person::Hair::Spiky:
            // The points alternate between tips (y 13 to 20) and dips (y 26 to 28), then return
            // along y 32 to form the hairline on the forehead.
            c.FillPolygon({{28, 40},
                           {30, 20},
                           {38, 28},
                           {44, 14},
                           {50, 26},
                           {58, 13},
                           {62, 27},
                           {71, 19},
                           {72, 40},
                           {60, 32},
                           {40, 32}},
                          p.hair);
            break;
    }
    Eyes(c, 48, 8.5f, 3.2f);
    c.FillCircle({38, 56}, 4.5f, kBlush);
    c.FillCircle({62, 56}, 4.5f, kBlush);
    if (p.beard) {
        // The beard fills the lower part of the face and covers much of the blush, so a skin patch
        // is laid over it to make room for the mouth. That is why the mouth is drawn here, last,
        // instead of by Smile.
        c.FillSector({50, 52}, 21, 95, 265, p.hair);
        c.FillEllipse({50, 58}, {7, 3.5f}, p.skin);
        c.StrokeArc({50, 54}, 5, 2.6f, 135, 225, kOutlineDark);
    } else {
        Smile(c, 60, 7);
    }
    if (p.glasses) {
        // The lenses are centred on the eyes, 8.5 either side of the middle at y 48, and must move
        // with them. Their inner edges fall at 48.5 and 51.5, exactly where the bridge starts and
        // ends.
        c.FillRing({41.5f, 48}, 7, 5.2f, kOutlineDark);
        c.FillRing({58.5f, 48}, 7, 5.2f, kOutlineDark);
        c.StrokeLine({48.5f, 47}, {51.5f, 47}, 1.8f, kOutlineDark);
    }
}

// The ears come before the head so that it covers their bases. `inner` colours both the inside of
// the ears and the nose.
void DrawCat(PixelCanvas& c, Color fur, Color inner) {
    c.FillEllipse({50, 104}, {38, 28}, fur);
    c.FillPolygon({{26, 38}, {30, 12}, {48, 28}}, fur);
    c.FillPolygon({{74, 38}, {70, 12}, {52, 28}}, fur);
    c.FillPolygon({{30, 32}, {32, 19}, {42, 28}}, inner);
    c.FillPolygon({{70, 32}, {68, 19}, {58, 28}}, inner);
    c.FillEllipse({50, 50}, {26, 23}, fur);
    Eyes(c, 47, 10, 3.6f);
    c.FillPolygon({{46, 55}, {54, 55}, {50, 59}}, inner);
    c.StrokeArc({46.5f, 59}, 3.5f, 2, 120, 240, kOutlineDark);
    c.StrokeArc({53.5f, 59}, 3.5f, 2, 120, 240, kOutlineDark);
    for (float dy : {-2.f, 2.f}) {
        // The whiskers fan out because the offset doubles at the tips: they start at y 54 and 58,
        // 4 apart, and end at 50 and 58, 8 apart.
        c.StrokeLine({34, 56 + dy}, {18, 54 + dy * 2}, 1.4f, kOutlineDark);
        c.StrokeLine({66, 56 + dy}, {82, 54 + dy * 2}, 1.4f, kOutlineDark);
    }
}

// Serves both bears. For the panda, `dark` replaces the fur on body and ears, the inner ears are
// left out, and the eyes sit in dark patches.
void DrawBear(PixelCanvas& c, Color fur, Color muzzle, bool panda) {
    Color dark = panda ? Color::Hex(0x2E2A33) : Lerp(fur, Color::Black(), 0.3f);
    c.FillEllipse({50, 104}, {38, 28}, panda ? dark : fur);
    c.FillCircle({29, 28}, 10, panda ? dark : fur);
    c.FillCircle({71, 28}, 10, panda ? dark : fur);
    if (!panda) {
        c.FillCircle({29, 28}, 5.5f, muzzle);
        c.FillCircle({71, 28}, 5.5f, muzzle);
    }
    c.FillEllipse({50, 50}, {26, 24}, fur);
    if (panda) {
        c.FillEllipse({40, 47}, {7, 8.5f}, dark);
        c.FillEllipse({60, 47}, {7, 8.5f}, dark);
        // Dark eyes would vanish on the patches, so they are drawn white, and pupils of radius 1.6
        // on top leave a white rim 1 unit wide. The patches use the same centres, x 40 and 60.
        Eyes(c, 47, 10, 2.6f, kWhite);
        c.FillCircle({40, 47}, 1.6f, dark);
        c.FillCircle({60, 47}, 1.6f, dark);
    } else {
        Eyes(c, 46, 10, 3.3f);
    }
    c.FillEllipse({50, 60}, {11, 8}, muzzle);
    c.FillEllipse({50, 56}, {4.5f, 3}, kOutlineDark);
    c.StrokeArc({50, 59}, 4, 2, 130, 230, kOutlineDark);
}

void DrawFox(PixelCanvas& c) {
    Color orange = Color::Hex(0xF08A3C), cream = Color::Hex(0xFFF1E0), dark = Color::Hex(0x4A2E22);
    c.FillEllipse({50, 104}, {38, 28}, orange);
    c.FillPolygon({{24, 40}, {24, 10}, {46, 28}}, orange);
    c.FillPolygon({{76, 40}, {76, 10}, {54, 28}}, orange);
    c.FillPolygon({{28, 32}, {28, 18}, {40, 28}}, dark);
    c.FillPolygon({{72, 32}, {72, 18}, {60, 28}}, dark);
    // This polygon gives the face its pointed chin at (50, 70), and the ellipse after it rounds
    // the brow and cheeks. The cream muzzle ends at the same chin point, so change both together.
    c.FillPolygon({{22, 42}, {50, 30}, {78, 42}, {62, 64}, {50, 70}, {38, 64}}, orange);
    c.FillEllipse({50, 46}, {27, 18}, orange);
    c.FillPolygon({{30, 52}, {50, 50}, {70, 52}, {58, 66}, {50, 70}, {42, 66}}, cream);
    Eyes(c, 45, 10, 3.2f);
    c.FillEllipse({50, 66}, {4, 3}, kOutlineDark);
}

// The large eyes are built here from white discs, pupils and highlights instead of by Eyes. The
// belly is painted after the head and overlaps its lower edge; the beak's tip at y 64 touches the
// belly's top.
void DrawOwl(PixelCanvas& c) {
    Color body = Color::Hex(0x8B6BB8), belly = Color::Hex(0xD9CCEF), beak = Color::Hex(0xF5B82E);
    c.FillEllipse({50, 100}, {38, 34}, body);
    c.FillPolygon({{26, 32}, {28, 14}, {42, 26}}, body);
    c.FillPolygon({{74, 32}, {72, 14}, {58, 26}}, body);
    c.FillEllipse({50, 50}, {27, 26}, body);
    c.FillEllipse({50, 80}, {18, 16}, belly);
    c.FillCircle({39, 46}, 10, kWhite);
    c.FillCircle({61, 46}, 10, kWhite);
    c.FillCircle({39, 47}, 5, kOutlineDark);
    c.FillCircle({61, 47}, 5, kOutlineDark);
    c.FillCircle({40.5f, 45.5f}, 1.6f, kWhite);
    c.FillCircle({62.5f, 45.5f}, 1.6f, kWhite);
    c.FillPolygon({{46, 56}, {54, 56}, {50, 64}}, beak);
}

void DrawPenguin(PixelCanvas& c) {
    Color dark = Color::Hex(0x2C3550), beak = Color::Hex(0xF59E2E);
    c.FillEllipse({50, 104}, {38, 30}, dark);
    c.FillEllipse({50, 50}, {27, 27}, dark);
    // Three overlapping ellipses make one white face. The upper two peak at y 40 but meet at about
    // 44 on the middle line, which leaves a small dark point on the forehead.
    c.FillEllipse({42, 54}, {11, 14}, kWhite);
    c.FillEllipse({58, 54}, {11, 14}, kWhite);
    c.FillEllipse({50, 62}, {16, 10}, kWhite);
    c.FillEllipse({50, 96}, {22, 20}, kWhite);
    Eyes(c, 49, 8, 3.2f);
    c.FillPolygon({{44, 58}, {56, 58}, {50, 65}}, beak);
    c.FillCircle({36, 60}, 3.5f, kBlush);
    c.FillCircle({64, 60}, 3.5f, kBlush);
}

void DrawRabbit(PixelCanvas& c) {
    Color fur = Color::Hex(0xF4F1F6), inner = Color::Hex(0xF7B6C8);
    c.FillEllipse({50, 104}, {38, 28}, fur);
    // The ears span y 1 to 39 and the head starts at 32, so the head has to be painted after them
    // to hide their lower ends.
    c.FillEllipse({38, 20}, {7, 19}, fur);
    c.FillEllipse({62, 20}, {7, 19}, fur);
    c.FillEllipse({38, 21}, {3.5f, 14}, inner);
    c.FillEllipse({62, 21}, {3.5f, 14}, inner);
    c.FillEllipse({50, 54}, {25, 22}, fur);
    Eyes(c, 51, 9, 3.2f);
    c.FillEllipse({50, 59}, {3.5f, 2.5f}, inner);
    c.StrokeArc({47, 62}, 3, 1.8f, 120, 240, kOutlineDark);
    c.StrokeArc({53, 62}, 3, 1.8f, 120, 240, kOutlineDark);
    c.FillCircle({37, 60}, 4, kBlush);
    c.FillCircle({63, 60}, 4, kBlush);
}

void DrawDog(PixelCanvas& c) {
    Color fur = Color::Hex(0xD9A066), ear = Color::Hex(0x8A5A33), muzzle = Color::Hex(0xF6E1C6);
    c.FillEllipse({50, 104}, {38, 28}, fur);
    c.FillEllipse({50, 50}, {25, 24}, fur);
    // Unlike the other animals' ears, these are painted after the head, so they hang over its
    // sides.
    c.FillEllipse({25, 48}, {8, 17}, ear);
    c.FillEllipse({75, 48}, {8, 17}, ear);
    // The patch, halfway between fur and ear colour, surrounds the right eye at x 59 and must be
    // painted before the eyes.
    c.FillEllipse({60, 41}, {8, 7}, Lerp(fur, ear, 0.5f));
    Eyes(c, 45, 9, 3.2f);
    c.FillEllipse({50, 60}, {12, 9}, muzzle);
    c.FillEllipse({50, 56}, {5, 3.5f}, kOutlineDark);
    c.StrokeArc({50, 59}, 5, 2, 130, 230, kOutlineDark);
    c.FillEllipse({50, 67}, {3, 3.5f}, Color::Hex(0xE5707A));
}

// Maps a catalogue index to its figure: 0 to 7 are people, 8 to 15 animals. Any other index paints
// nothing, so raising kPictureCount past 16 needs a new case here too.
void Draw(int index, PixelCanvas& c) {
    using H = Person::Hair;
    const Color skins[] = {Color::Hex(0xF6D2B5), Color::Hex(0xE0AC83), Color::Hex(0xC68A5E), Color::Hex(0x8D5A3B)};
    switch (index) {
        case 0:
            DrawPerson(c, {skins[1], Color::Hex(0x2D1E17), Color::Hex(0x2F6BFF), H::Short});
            break;
        case 1:
            DrawPerson(c, {skins[0], Color::Hex(0x6B3F22), Color::Hex(0xE5484D), H::Long});
            break;
        case 2:
            DrawPerson(c, {skins[2], Color::Hex(0x1C1612), Color::Hex(0x1FA463), H::Cap});
            break;
        case 3:
            DrawPerson(c, {skins[3], Color::Hex(0x1C1612), Color::Hex(0xF5B82E), H::Curly});
            break;
        case 4:
            DrawPerson(c, {skins[1], Color::Hex(0x3A2A20), Color::Hex(0x7E57C2), H::Bun, true});
            break;
        case 5:
            DrawPerson(c, {skins[2], Color::Hex(0x3B2B22), Color::Hex(0x00897B), H::Bald, false, true});
            break;
        case 6:
            DrawPerson(c, {skins[0], Color::Hex(0xD9A441), Color::Hex(0xEC407A), H::Bob});
            break;
        case 7:
            DrawPerson(c, {skins[3], Color::Hex(0x111111), Color::Hex(0x37474F), H::Spiky, true});
            break;
        case 8:
            DrawCat(c, Color::Hex(0xF2A65A), Color::Hex(0xF7C6B6));
            break;
        case 9:
            DrawBear(c, Color::Hex(0xA26B45), Color::Hex(0xE8C9A6), false);
            break;
        case 10:
            DrawBear(c, Color::Hex(0xFAFAFA), Color::Hex(0xFFFFFF), true);
            break;
        case 11:
            DrawFox(c);
            break;
        case 12:
            DrawOwl(c);
            break;
        case 13:
            DrawPenguin(c);
            break;
        case 14:
            DrawRabbit(c);
            break;
        case 15:
            DrawDog(c);
            break;
        default:
            break;
    }
}

std::vector<SpritePtr> MakePictures() {
    std::vector<SpritePtr> pictures;
    // Each picture is drawn when first shown: a screen shows one or a few of the catalogue.
    for (int i = 0; i < AvatarArt::kPictureCount; ++i) {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = "Avatar" + std::to_string(i);
        sprite->width = sprite->height = AvatarArt::kPictureSize;
        // The function runs after this loop has ended, so it captures `i` by value. It does not
        // capture the sprite that owns it, which would make a shared_ptr cycle and keep the sprite
        // alive forever.
        sprite->make = [i] {
            constexpr float kSize = AvatarArt::kPictureSize;
            PixelCanvas canvas(AvatarArt::kPictureSize, AvatarArt::kPictureSize, kSize / 100.f);
            Draw(i, canvas);
            // Cut to the round backdrop: erase everything outside the circle.
            float r = kSize / 2, centre = kSize / 2;
            // The value falls below zero beyond radius r - 1, and that is the region the eraser
            // fills. Centre and radius are in picture pixels, while the bounds are in grid units
            // and span the whole canvas.
            canvas.Fill([=](float x, float y) { return r - 1 - Hypot(x - centre, y - centre); }, {0, 0, 100, 100},
                        Paint::Eraser());
            return std::move(canvas.ToSprite("")->pixels);
        };
        pictures.push_back(std::move(sprite));
    }
    return pictures;
}

}  // namespace

// The list is built on the first call and shared from then on; C++ makes that initialisation
// happen once even with concurrent callers.
const std::vector<SpritePtr>& AvatarArt::Pictures() {
    static const std::vector<SpritePtr> pictures = MakePictures();
    return pictures;
}

// An index outside the list, such as -1, falls back to the first picture, so an unknown avatar
// still shows something. This needs a catalogue with at least one entry.
SpritePtr AvatarArt::Picture(int index) {
    const auto& pictures = Pictures();
    return index >= 0 && index < static_cast<int>(pictures.size()) ? pictures[index] : pictures[0];
}

// Built on first use like the pictures; the returned reference stays valid until the program's
// static objects are destroyed.
const std::vector<Color>& AvatarArt::BackdropColors() {
    static const std::vector<Color> colors = {
        Color::Hex(0xCFE0FF), Color::Hex(0xFFD6D9), Color::Hex(0xD4F2E2), Color::Hex(0xFFEDC2),
        Color::Hex(0xE6DAFA), Color::Hex(0xCDEFF3), Color::Hex(0xFFE0C7), Color::Hex(0xE4E8EF),
        Color::Hex(0xF9D4EC), Color::Hex(0xDDF3C4), Color::Hex(0x2F6BFF), Color::Hex(0x1B2A4A),
    };
    return colors;
}

}  // namespace zt
