#pragma once
// The Ludo scenes of the scene table: GameScene (3, the table with its director, and the bot driver in bot mode)
// and GameOver (4, the result), loadable by number and by name.
namespace zt {
class SceneManager;
void RegisterLudoScenes(SceneManager& scenes);
}  // namespace zt
