#pragma once
// Where a scene's popovers live and how a screen folder adds its own to the scene's PopoverViewController: the
// lobby, money and verification screens each build theirs once per scene and add their references, keeping the
// ones already set. Main thread only.
#include <functional>

#include "ui/nav/PopoverViewController.h"

namespace zt {
class Node;
}

namespace zt::screens {

// The node that holds the scene's PopoverViewController above `node`, else the top of its tree below the root.
[[nodiscard]] Node* PopoverCanvas(Node* node);
// Fills in `add`'s references on the controller of `canvas` (or the scene's), keeping every other one.
void AddReferences(Node* canvas, const std::function<void(PopoverViewController::References&)>& add);
// Opens `view` through the scene's controller, when both exist.
void Open(PopoverView* view);

}  // namespace zt::screens
