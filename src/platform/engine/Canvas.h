#pragma once
// Canvas marks a root of drawing: a node directly under the scene root or the persistent root whose subtree is
// drawn as one layer. Layers are drawn in ascending sortingOrder (ties: scene before persistent, then sibling
// order) and hit-tested top-most first.
#include "platform/engine/Component.h"
#include "platform/engine/VisualHash.h"

namespace zt {

class Canvas : public Component {
  public:
    Canvas() = default;
    explicit Canvas(int order) : sortingOrder(order) {}
    void AddVisualState(VisualHash& hash) const override { hash.Add(static_cast<uint64_t>(sortingOrder)); }
    bool ShapesDescendants() const override { return true; }
    int sortingOrder = 0;
};

}  // namespace zt
