#pragma once
// CanvasGroup sets the opacity of a node and its subtree and whether the subtree takes input: with
// blocksRaycasts off nothing in it can be hit; with interactable off its buttons and fields ignore input (though
// they still block what lies beneath). Nested groups multiply their alpha unless ignoreParentGroups is set.
#include "platform/engine/Component.h"
#include "platform/engine/Node.h"
#include "platform/engine/VisualHash.h"

namespace zt {

class CanvasGroup : public Component {
  public:
    CanvasGroup() = default;
    explicit CanvasGroup(float a) : alpha(a) {}

    void AddVisualState(VisualHash& hash) const override {
        hash.Add(alpha);
        hash.AddFlag(ignoreParentGroups);
    }
    bool ShapesDescendants() const override { return true; }

    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Whether input may act on `node` under the groups above it.
    static bool InteractableAt(const Node* node);
    static bool BlocksRaycastsAt(const Node* node);
    // The combined alpha of the groups above and on `node`.
    static float AlphaAt(const Node* node);
};

}  // namespace zt
