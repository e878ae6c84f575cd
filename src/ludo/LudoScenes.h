#pragma once
// The Ludo scenes of the scene table: GameScene (3, the table with its director) and GameOver (4, the result),
// loadable by number and by name. Whoever registers them may add to each scene once it is built (the built-in
// player adds its driver there); the games themselves know nothing of who does.
#include <functional>

namespace zt {
class SceneManager;

namespace ludo {
class GameoverViewController;
class LudoTable;

struct LudoSceneHooks {
    std::function<void(LudoTable&)> tableBuilt;                // after the GameScene's table and director exist
    std::function<void(GameoverViewController&)> resultBuilt;  // after the GameOver screen is built
};
}  // namespace ludo

void RegisterLudoScenes(SceneManager& scenes, ludo::LudoSceneHooks hooks = {});
}  // namespace zt
