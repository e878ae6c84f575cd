#pragma once
// The scene table of start-up: Initialization (0), Login (1) and MainMenu (2), loadable by number and by name; and
// the one pause watcher the program places on the persistent root.
namespace zt {

class App;
class ApplicationPauseWatcher;
class SceneManager;

void RegisterScenes(SceneManager& scenes);
// The persistent root's pause watcher, created on first call.
ApplicationPauseWatcher& InstallPauseWatcher(App& app);

}  // namespace zt
