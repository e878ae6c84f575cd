#pragma once
// MoveResult is what applying one token move did, for the scene to animate and for the turn logic to act on.
// The board already holds the final state when it is returned.
#include <optional>
#include <vector>

#include "ludo/rules/TokenState.h"

namespace zt::ludo {

struct CaptureInfo {
    TokenRef token;     // the captured token
    int tileId = -1;    // the square it was taken on
    int fromIndex = 0;  // its position before (it runs back from here on screen)
    int toIndex = 0;    // its position now: 0 (base) in Classic, 1 (start square) in Turbo and Timer
};

struct MoveResult {
    bool moved = false;  // false: the move was refused and nothing changed
    TokenRef token;
    int value = 0;  // the roll the move was made with
    int fromIndex = 0;
    int toIndex = 0;
    std::vector<int> steps;  // path positions entered, one per jump (fromIndex + 1 ... toIndex; just 1 from the base)
    std::vector<int> stepTiles;  // the tile id of each entry of `steps`
    std::optional<CaptureInfo> capture;
    bool reachedHome = false;
    bool extraTurn = false;  // a capture, a home arrival or a 6; one extra turn whatever the number of reasons
};

}  // namespace zt::ludo
