#pragma once
// TokenState is the rules half of a Ludo token (PlayerToken): which section owns it, its ID (0-3, its base slot and
// its number in MoveToken messages) and its position `index` along the owner's path (0 base, 1-56 on a tile, 57 home;
// see BoardGeometry.h). Owned by BoardModel; main thread.
#include "ludo/rules/LudoTypes.h"

namespace zt::ludo {

// Names one token on the board: the owning section and the token's ID.
struct TokenRef {
    int section = -1;
    int id = -1;
    friend bool operator==(const TokenRef&, const TokenRef&) = default;
};

struct TokenState {
    int ID = 0;
    int section = 0;
    BoardColors tokenColor = BoardColors::Yellow;
    int index = 0;

    [[nodiscard]] bool IsInBase() const { return index == 0; }
    [[nodiscard]] bool IsHome() const { return index == kPathLength; }
    [[nodiscard]] bool IsInHomeColumn() const { return index > kLastRingTile; }
    [[nodiscard]] TokenRef Ref() const { return TokenRef{section, ID}; }
};

}  // namespace zt::ludo
