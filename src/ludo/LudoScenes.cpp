/*
 * Assembles the two Ludo scenes and registers a factory for each with the scene manager. Each
 * scene puts its components on a single stretched node under the root it is given.
 */
#include "ludo/LudoScenes.h"

#include <memory>

#include "bot/BotMode.h"
#include "core/Constants.h"
#include "ludo/GameDirector.h"
#include "ludo/GameoverViewController.h"
#include "ludo/LudoBotDriver.h"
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
    // The table is built before the director and the bot driver are added, so both join a node
    // whose table is already complete.
    table->Build(*manager);
    manager->AddComponent<GameDirector>();
    if (BotMode::Active()) manager->AddComponent<LudoBotDriver>();
}

void LudoGameOverScene::Build(Node& root) {
    Node* view = root.CreateChild("GameoverViewController");
    view->Stretch();
    view->AddComponent<GameoverViewController>()->Build(*view);
}

}  // namespace ludo

void RegisterLudoScenes(SceneManager& scenes) {
    // The number must be the one passed to LoadScene; the bot launcher casts the same enum value.
    // The factory makes a new scene object on each call.
    scenes.Register(static_cast<int>(Scenes::GameScene), ludo::LudoGameScene::kName,
                    [] { return std::make_unique<ludo::LudoGameScene>(); });
    scenes.Register(static_cast<int>(Scenes::GameOver), ludo::LudoGameOverScene::kName,
                    [] { return std::make_unique<ludo::LudoGameOverScene>(); });
}

}  // namespace zt
