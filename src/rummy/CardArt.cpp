/*
 * Paints the playing cards in code and hands them out as sprites. Face and Back paint a card on
 * first request and keep it, so later calls return the stored sprite. Both build on PaintSuit,
 * which draws a suit from circles and polygons scaled by one size, and on layers painted from the
 * edge inwards, where each later shape covers the earlier ones. The caches are plain statics
 * without a lock.
 */
#include "rummy/CardArt.h"

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "platform/art/PixelCanvas.h"
#include "platform/art/Theme.h"

namespace Rummy {

namespace {

using zt::Color;
using zt::PixelCanvas;
using zt::Rect;
using zt::Vec2;

// Paints the suit's symbol centred on `c` with half-height `r` (design units, y down).
void PaintSuit(PixelCanvas& canvas, CardColor suit, Vec2 c, float r, Color color) {
    // The offsets are fractions of r, so one shape serves the corner pips and the large centre pip
    // alike. A suit outside these four paints nothing.
    switch (suit) {
        case CardColor::diamonds:
            canvas.FillPolygon({{c.x, c.y - r}, {c.x + r * 0.75F, c.y}, {c.x, c.y + r}, {c.x - r * 0.75F, c.y}}, color);
            break;
        case CardColor::hearts:
            // Two circles make the lobes and a triangle the point. The lobes reach 0.97 r sideways
            // (0.45 + 0.52), just past the triangle's 0.95 r, which keeps the shoulders round.
            canvas.FillCircle({c.x - r * 0.45F, c.y - r * 0.35F}, r * 0.52F, color);
            canvas.FillCircle({c.x + r * 0.45F, c.y - r * 0.35F}, r * 0.52F, color);
            canvas.FillPolygon({{c.x - r * 0.95F, c.y - r * 0.2F}, {c.x + r * 0.95F, c.y - r * 0.2F}, {c.x, c.y + r}},
                               color);
            break;
        case CardColor::spades:
            canvas.FillCircle({c.x - r * 0.45F, c.y + r * 0.15F}, r * 0.5F, color);
            canvas.FillCircle({c.x + r * 0.45F, c.y + r * 0.15F}, r * 0.5F, color);
            canvas.FillPolygon({{c.x - r * 0.93F, c.y + r * 0.25F}, {c.x + r * 0.93F, c.y + r * 0.25F}, {c.x, c.y - r}},
                               color);
            // The stem starts inside the body and ends at r, while the lobes end at 0.65 r (0.15 +
            // 0.5), so its foot shows below them.
            canvas.FillPolygon({{c.x, c.y + r * 0.2F}, {c.x + r * 0.35F, c.y + r}, {c.x - r * 0.35F, c.y + r}}, color);
            break;
        case CardColor::clubs:
            canvas.FillCircle({c.x, c.y - r * 0.48F}, r * 0.45F, color);
            canvas.FillCircle({c.x - r * 0.5F, c.y + r * 0.12F}, r * 0.45F, color);
            canvas.FillCircle({c.x + r * 0.5F, c.y + r * 0.12F}, r * 0.45F, color);
            // The two lower circles leave a gap 0.1 r wide between them. At the height of their
            // centres the stem is about 0.14 r wide and closes it.
            canvas.FillPolygon({{c.x, c.y - r * 0.1F}, {c.x + r * 0.35F, c.y + r}, {c.x - r * 0.35F, c.y + r}}, color);
            break;
    }
}

zt::SpritePtr MakeFace(CardColor suit, CardValue rank) {
    PixelCanvas canvas(CardArt::kWidth, CardArt::kHeight);
    const float w = CardArt::kWidth;
    const float h = CardArt::kHeight;
    const Color ink = CardArt::SuitColor(suit);
    canvas.FillRoundedRect(Rect{0, 0, w, h}, 12, zt::Theme::CardTable::CardEdge);
    // Inset by 2 with a radius smaller by 2, so the edge keeps an even width around the corners.
    canvas.FillRoundedRect(Rect{2, 2, w - 4, h - 4}, 10, zt::Theme::CardTable::CardFace);
    // Small pips under the corner ranks (the labels sit above them).
    PaintSuit(canvas, suit, {22, 70}, 13, ink);
    PaintSuit(canvas, suit, {w - 22, h - 70}, 13, ink);
    const int value = static_cast<int>(rank);
    // Relies on the court ranks having values from Jack upwards.
    if (value >= static_cast<int>(CardValue::Jack)) {
        // Court cards: a tinted frame around a large pip.
        canvas.FillRoundedRect(Rect{40, 40, w - 80, h - 80}, 8, ink.WithAlpha(0.18F));
        // Inset 4 further than the tinted panel, which leaves a frame 4 units wide.
        canvas.FillRoundedRect(Rect{44, 44, w - 88, h - 88}, 6, zt::Theme::CardTable::CardCourt);
        PaintSuit(canvas, suit, {w / 2, h / 2 + 22}, 26, ink);
    } else {
        // Number cards show one centre pip whatever their rank; the ace, value 1, gets a larger
        // one of half-height 40.
        PaintSuit(canvas, suit, {w / 2, h / 2 + 18}, value == 1 ? 40 : 32, ink);
    }
    return canvas.ToSprite("card_" + std::string{CardColorName(suit)} + "_" + std::string{CardValueName(rank)});
}

zt::SpritePtr MakeBack() {
    PixelCanvas canvas(CardArt::kWidth, CardArt::kHeight);
    const float w = CardArt::kWidth;
    const float h = CardArt::kHeight;
    canvas.FillRoundedRect(Rect{0, 0, w, h}, 12, zt::Theme::CardTable::CardFace);
    canvas.FillRoundedRect(Rect{7, 7, w - 14, h - 14}, 8, zt::Theme::CardTable::CardBack);
    // A lattice of small diamonds.
    for (float y = 16; y < h - 10; y += 18) {
        for (float x = 16; x < w - 10; x += 18) {
            canvas.FillPolygon({{x, y - 6}, {x + 5, y}, {x, y + 6}, {x - 5, y}}, zt::Theme::CardTable::CardBackPattern);
        }
    }
    // The smaller disc covers the middle of the larger one and leaves a ring 6 units wide. Painted
    // after the lattice, both hide the diamonds behind the spade.
    canvas.FillCircle({w / 2, h / 2}, 30, zt::Theme::Colors::Accent);
    canvas.FillCircle({w / 2, h / 2}, 24, zt::Theme::CardTable::CardBack);
    PaintSuit(canvas, CardColor::spades, {w / 2, h / 2}, 14, zt::Theme::Colors::Accent);
    return canvas.ToSprite("card_back");
}

}  // namespace

zt::SpritePtr CardArt::Face(CardColor suit, CardValue rank) {
    static std::map<std::pair<int, int>, zt::SpritePtr> cache;
    // Looking up a new pair inserts an empty slot, which the next line fills; a filled slot is
    // returned as it is.
    auto& slot = cache[{static_cast<int>(suit), static_cast<int>(rank)}];
    if (!slot) slot = MakeFace(suit, rank);
    return slot;
}

zt::SpritePtr CardArt::Back() {
    static zt::SpritePtr back = MakeBack();
    return back;
}

zt::Color CardArt::SuitColor(CardColor suit) {
    return suit == CardColor::hearts || suit == CardColor::diamonds ? zt::Theme::CardTable::SuitRed
                                                                    : zt::Theme::CardTable::SuitBlack;
}

const char* CardArt::RankText(CardValue rank) {
    static constexpr std::array<const char*, 13> kTexts{"A", "2", "3",  "4", "5", "6", "7",
                                                        "8", "9", "10", "J", "Q", "K"};
    // Ranks count from 1 and the table from 0: value 1 gives index 0, "A", and 13 gives index 12,
    // "K". Values such as 0 or 14 fall outside the table and give "?".
    const int index = static_cast<int>(rank) - 1;
    return index >= 0 && index < 13 ? kTexts[static_cast<std::size_t>(index)] : "?";
}

}  // namespace Rummy
