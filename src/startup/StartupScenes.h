#pragma once
// The scene table of start-up: Initialization (0), Login (1) and MainMenu (2), loadable by number and by name; the
// one pause watcher the program places on the persistent root; and the interface's click sound.
#include "startup/MainMenuScene.h"

namespace zt {

class App;
class ApplicationPauseWatcher;
class SceneManager;

// `mainMenu` is what the main menu holds (its pages and popovers come from the screens above start-up).
void RegisterScenes(SceneManager& scenes, MainMenuPages mainMenu);
// The persistent root's pause watcher, created on first call.
ApplicationPauseWatcher& InstallPauseWatcher(App& app);
// Makes the interface's taps play the "Click" effect through the audio manager (silent while effects are muted or
// no audio player exists): a UiSound on the persistent root, made once. The start-up, login and main-menu scenes
// install it as they start; a game scene with its own sound manager answers for its taps while it is loaded.
void InstallClickSound(App& app);

}  // namespace zt
