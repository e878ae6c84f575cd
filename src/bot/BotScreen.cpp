/*
 * Looks up nodes in the loaded scene, waits on conditions and taps through the engine's event
 * system. Tap and TapNamed only wrap their target in a finder for TapWhenReady, which polls
 * Reachable until the target can be hit. Limits are measured on the unscaled clock, so the game's
 * pace does not stretch them.
 */
#include "bot/BotScreen.h"

#include <string>
#include <utility>

#include "bot/BotMode.h"
#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"

namespace zt::bot {

Node* FindInScene(std::string_view name) {
    App* app = App::Current();
    Node* root = app ? app->Scenes().Root() : nullptr;
    return FindUnder(root, name);
}

Node* FindUnder(Node* parent, std::string_view name) {
    return parent ? parent->FindDeep(name) : nullptr;
}

bool Reachable(Node* node) {
    if (!node || !node->ActiveInHierarchy()) return false;
    // A node without a Button passes; only a button that is present but not interactable is
    // refused.
    if (auto* button = node->GetComponent<Button>(); button && !button->IsInteractable()) return false;
    App* app = App::Current();
    return app && app->Events().IsReachable(node);
}

Task<bool> WaitFor(std::function<bool()> done, double limit) {
    const double until = App::Current()->UnscaledTime() + limit;
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // limit of zero.
    while (!done()) {
        if (App::Current()->UnscaledTime() > until) co_return false;
        co_await WaitRealtime(0.05);
    }
    co_return true;
}

Task<bool> TapWhenReady(std::function<Node*()> find, double limit) {
    const double until = App::Current()->UnscaledTime() + limit;
    // The finder runs again on each poll, so a node that appears or is replaced during the wait is
    // picked up.
    while (!Reachable(find())) {
        if (App::Current()->UnscaledTime() > until) co_return false;
        co_await WaitRealtime(0.1);
    }
    co_await BotMode::Think();
    // The think time may have changed the screen: the tap goes only where it still lands.
    Node* node = find();
    if (!Reachable(node)) co_return false;
    co_return App::Current()->Events().Tap(node) != nullptr;
}

Task<bool> Tap(Node* node, double limit) {
    std::function<Node*()> find = [node] { return node; };
    co_return co_await TapWhenReady(std::move(find), limit);
}

Task<bool> TapNamed(std::string name, double limit) {
    std::function<Node*()> find = [name = std::move(name)] { return FindInScene(name); };
    co_return co_await TapWhenReady(std::move(find), limit);
}

}  // namespace zt::bot
