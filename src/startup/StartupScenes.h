#pragma once
// The scene table of start-up: Initialization (0), Login (1) and MainMenu (2), loadable by number and by name.
namespace zt {

class SceneManager;

void RegisterScenes(SceneManager& scenes);

}  // namespace zt
