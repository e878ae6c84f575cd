#pragma once
// CardArt draws the table's pack by code: one face per suit and rank (a white card with the suit's pips, red
// hearts and diamonds, black spades and clubs, a framed centre for the court cards) and one patterned back. The
// rank itself is written by the card node's labels, so the face pictures only carry the suit. Pictures are made
// once per process and shared by every card node. Main thread only.
#include "platform/engine/Math.h"
#include "platform/engine/Sprite.h"
#include "rummy/rules/RummyTypes.h"

namespace Rummy {

class CardArt {
  public:
    // Pixel size of the pictures: half the card's layout size (300 x 430), drawn scaled.
    static constexpr int kWidth = 150;
    static constexpr int kHeight = 215;

    [[nodiscard]] static zt::SpritePtr Face(CardColor suit, CardValue rank);
    [[nodiscard]] static zt::SpritePtr Back();
    [[nodiscard]] static zt::Color SuitColor(CardColor suit);
    // "A", "2" ... "10", "J", "Q", "K".
    [[nodiscard]] static const char* RankText(CardValue rank);
};

}  // namespace Rummy
