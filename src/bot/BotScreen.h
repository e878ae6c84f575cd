#pragma once
// What the built-in player's runner and its money steps share to use the screens as a person does: finding a
// node of the loaded scene by name, waiting in real time for something to show, and tapping a node once a tap at
// its centre would reach it (after the think time). Every wait has a limit, so a screen that never offers what the
// bot needs ends the step with false instead of a run that hangs; a missing node is a false too, never a crash.
// Main thread only.
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Task.h"

namespace zt {

class Node;

namespace bot {

// Real seconds a screen may take to offer what the bot needs.
constexpr double kStepLimit = 90;

// The first node of the loaded scene named `name`, or nothing.
Node* FindInScene(std::string_view name);
// The first node under `parent` named `name`; nothing when either is missing.
Node* FindUnder(Node* parent, std::string_view name);
// Whether a tap at the node's centre would reach it now: active, not covered, a live button if it has one.
[[nodiscard]] bool Reachable(Node* node);

// Waits until `done` holds; false when it did not within `limit` real seconds.
Task<bool> WaitFor(std::function<bool()> done, double limit = kStepLimit);
// Waits until `find` gives a node a tap reaches, thinks, and taps it; false when it never became ready.
Task<bool> TapWhenReady(std::function<Node*()> find, double limit = kStepLimit);
// TapWhenReady for a node the caller holds, and for the first node of the scene with a name.
Task<bool> Tap(Node* node, double limit = kStepLimit);
Task<bool> TapNamed(std::string name, double limit = kStepLimit);

}  // namespace bot
}  // namespace zt
