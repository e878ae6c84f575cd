/*
 * Creates the two Ludo scenes on demand. Each Build stretches one node over the scene root, adds
 * the screen's component, has it build its widgets there, and runs the hook last, so the hook
 * meets a screen that is already in place.
 */
#include "ludo/LudoScenes.h"

#include <memory>

#include "core/Constants.h"
#include "ludo/GameDirector.h"
#include "ludo/GameoverViewController.h"
#include "ludo/LudoGameOverScene.h"
#include "ludo/LudoGameScene.h"
#include "ludo/LudoTable.h"
#include "platform/engine/Node.h"

namespace zt {

namespace ludo {

void LudoGameScene::Build(Node& root) {
    Node* manager = root.CreateChild("Gamemanager");
    manager->Stretch();
    LudoTable* table = manager->AddComponent<LudoTable>();
    table->Build(*manager);
    manager->AddComponent<GameDirector>();
    if (tableBuilt_) tableBuilt_(*table);
}

void LudoGameOverScene::Build(Node& root) {
    Node* view = root.CreateChild("GameoverViewController");
    view->Stretch();
    auto* controller = view->AddComponent<GameoverViewController>();
    controller->Build(*view);
    if (resultBuilt_) resultBuilt_(*controller);
}

}  // namespace ludo

// Each factory keeps its own copy of its hook, so every load makes a fresh scene object with the
// same hook; an empty hook is passed on too and skipped in Build.
void RegisterLudoScenes(SceneManager& scenes, ludo::LudoSceneHooks hooks) {
    scenes.Register(static_cast<int>(Scenes::GameScene), ludo::LudoGameScene::kName,
                    [built = hooks.tableBuilt] { return std::make_unique<ludo::LudoGameScene>(built); });
    scenes.Register(static_cast<int>(Scenes::GameOver), ludo::LudoGameOverScene::kName,
                    [built = hooks.resultBuilt] { return std::make_unique<ludo::LudoGameOverScene>(built); });
}

}  // namespace zt
