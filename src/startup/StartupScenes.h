#pragma once
// The scene table of start-up: Initialization (0), Login (1) and MainMenu (2), loadable by number and by name; the
// one pause watcher the program places on the persistent root; and the interface's click sound.
namespace zt {

class App;
class ApplicationPauseWatcher;
class SceneManager;

void RegisterScenes(SceneManager& scenes);
// The persistent root's pause watcher, created on first call.
ApplicationPauseWatcher& InstallPauseWatcher(App& app);
// Makes the interface's taps play the "Click" effect through the audio manager (silent while effects are muted or
// no audio player exists). The start-up, login and main-menu scenes install it as they start, since a game scene's
// own sound manager takes the hook over and clears it when it goes.
void InstallClickSound();

}  // namespace zt
