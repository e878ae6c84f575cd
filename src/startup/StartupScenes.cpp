/*
 * Wires start-up into the engine: a factory for each of three scenes, and two helpers that look on
 * the persistent root before adding their component, so repeated calls do not add a second one.
 */
#include "startup/StartupScenes.h"

#include <memory>

#include "core/AudioManager.h"
#include "core/Constants.h"
#include "platform/engine/App.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"
#include "startup/ApplicationPauseWatcher.h"
#include "startup/InitializationScene.h"
#include "startup/LoginScene.h"
#include "startup/MainMenuScene.h"
#include "ui/nav/UiSound.h"

namespace zt {

void RegisterScenes(SceneManager& scenes, MainMenuPages mainMenu) {
    scenes.Register(static_cast<int>(Scenes::Initialization), SceneName(Scenes::Initialization),
                    [] { return std::make_unique<InitializationScene>(); });
    scenes.Register(static_cast<int>(Scenes::Login), SceneName(Scenes::Login),
                    [] { return std::make_unique<LoginScene>(); });
    // The factory keeps the pages and passes them on without moving them out, so the main menu can
    // be built again on a later load.
    scenes.Register(static_cast<int>(Scenes::MainMenu), SceneName(Scenes::MainMenu),
                    [mainMenu = std::move(mainMenu)] { return std::make_unique<MainMenuScene>(mainMenu); });
}

ApplicationPauseWatcher& InstallPauseWatcher(App& app) {
    if (auto* existing = app.PersistentRoot().GetComponentInChildren<ApplicationPauseWatcher>(true)) return *existing;
    return *app.PersistentRoot().CreateChild("ApplicationPauseWatcher")->AddComponent<ApplicationPauseWatcher>();
}

void InstallClickSound(App& app) {
    if (app.PersistentRoot().GetComponentInChildren<UiSound>(true)) return;
    app.PersistentRoot().CreateChild("UiSound")->AddComponent<UiSound>()->playClick = [] {
        // The audio manager is looked up at each tap, so one created after this call is still
        // found.
        if (AudioManager* audio = AudioManager::Existing()) audio->PlayEffect("Click");
    };
}

}  // namespace zt
