#pragma once
// LudoArt draws the Ludo table's pictures by code: the board of the classic cross layout in the table's four section
// colours, the tokens of each colour, their glow, the six dice faces and the rolling dice, the pointing hand, the
// skull of a disconnected seat, the miss marks and the reaction faces. Each picture is drawn once and shared (the
// board once per colour layout). Main thread.
#include <array>

#include "ludo/rules/LudoTypes.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sprite.h"

namespace zt::ludo {

class LudoArt {
  public:
    // Pixels per grid cell of the board picture.
    static constexpr int kCellPixels = 64;

    // The board with section s coloured sectionColors[s].
    static SpritePtr Board(const std::array<BoardColors, kSectionCount>& sectionColors);
    static SpritePtr Token(BoardColors color);
    static SpritePtr TokenGlow();
    // Face 1-6; anything else gives the idle face.
    static SpritePtr DiceFace(int value);
    static SpritePtr DiceRolling();
    static SpritePtr Hand();
    static SpritePtr Skull();
    // One of a seat's three missed-turn marks: still open, or a missed turn.
    enum class Mark { Open, Missed };
    static SpritePtr MissMark(Mark mark);
    // Reaction picture `index` (0 to kReactionCount - 1).
    static SpritePtr Reaction(int index);
    static constexpr int kReactionCount = 6;

    [[nodiscard]] static Color ToColor(BoardColors color);
};

}  // namespace zt::ludo
