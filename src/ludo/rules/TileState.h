#pragma once
// TileState is the rules half of a board square (BoardTile): its type and the tokens standing on it in order of
// arrival. Ring squares are shared by all sections, so one list holds every colour standing there. Owned by
// BoardModel; main thread.
#include <vector>

#include "ludo/rules/LudoTypes.h"
#include "ludo/rules/TokenState.h"

namespace zt::ludo {

struct TileState {
    TileType type = TileType::Normal;
    std::vector<TokenRef> Occupants;
};

}  // namespace zt::ludo
