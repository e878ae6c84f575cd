/*
 * Hangs the bot on the Ludo scenes through two hooks: one adds LudoBotDriver to a newly built
 * table, the other adds a reporter to the game-over screen that passes the result's JSON to
 * BotMode once it is shown.
 */
#include "bot/ludo/LudoBotScenes.h"

#include "bot/BotMode.h"
#include "bot/ludo/LudoBotDriver.h"
#include "ludo/GameoverViewController.h"
#include "ludo/LudoTable.h"
#include "platform/engine/Node.h"

namespace zt::ludo {
namespace {

// Keeps the game-over screen's subscription for as long as the screen lives.
class LudoBotReporter : public Component {
  public:
    void Watch(GameoverViewController& view) {
        // The view is captured by reference, which relies on this component sitting on the view's
        // own node.
        connection_ = view.onResultShown.Connect([&view] {
            if (BotMode::Active()) BotMode::Finish(view.ReportJson());
        });
    }

  private:
    Connection connection_;
};

}  // namespace

LudoSceneHooks LudoBotSceneHooks() {
    LudoSceneHooks hooks;
    hooks.tableBuilt = [](LudoTable& table) { table.node()->AddComponent<LudoBotDriver>(); };
    hooks.resultBuilt = [](GameoverViewController& view) { view.node()->AddComponent<LudoBotReporter>()->Watch(view); };
    return hooks;
}

}  // namespace zt::ludo
