#pragma once
// What the built-in player adds to the Ludo scenes when the scene table is set up in bot mode: its driver at the
// table, and at the game-over screen the report of the game, handed to BotMode once the result is shown.
#include "ludo/LudoScenes.h"

namespace zt::ludo {

[[nodiscard]] LudoSceneHooks LudoBotSceneHooks();

}  // namespace zt::ludo
