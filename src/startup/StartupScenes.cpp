/*
 * Connects start-up to the parts shared by the program: the scene manager gets a factory per
 * scene, the persistent root its pause watcher, and the interface its click hook.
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

// What is stored are factories, so a scene object is made when its factory is called, not here.
void RegisterScenes(SceneManager& scenes) {
    scenes.Register(static_cast<int>(Scenes::Initialization), SceneName(Scenes::Initialization),
                    [] { return std::make_unique<InitializationScene>(); });
    scenes.Register(static_cast<int>(Scenes::Login), SceneName(Scenes::Login),
                    [] { return std::make_unique<LoginScene>(); });
    scenes.Register(static_cast<int>(Scenes::MainMenu), SceneName(Scenes::MainMenu),
                    [] { return std::make_unique<MainMenuScene>(); });
}

ApplicationPauseWatcher& InstallPauseWatcher(App& app) {
    // Looking for an existing watcher first makes repeated calls harmless: they return the same
    // one.
    if (auto* existing = app.PersistentRoot().GetComponentInChildren<ApplicationPauseWatcher>(true)) return *existing;
    return *app.PersistentRoot().CreateChild("ApplicationPauseWatcher")->AddComponent<ApplicationPauseWatcher>();
}

void InstallClickSound() {
    UiSound::playClick = [] {
        // The audio manager is looked up at each click, so the hook holds no pointer that could go
        // stale.
        if (AudioManager* audio = AudioManager::Existing()) audio->PlayEffect("Click");
    };
}

}  // namespace zt
