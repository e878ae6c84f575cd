/*
 * Answers input and opacity questions by walking from a node, itself included, up to the root,
 * skipping disabled groups. A null node yields true or full opacity.
 */
#include "platform/engine/CanvasGroup.h"

namespace zt {

bool CanvasGroup::InteractableAt(const Node* node) {
    for (const Node* n = node; n; n = n->Parent()) {
        if (auto* group = n->GetComponent<CanvasGroup>(); group && group->Enabled()) {
            if (!group->interactable) return false;
            // Tested after the group's own flag, so ignoring parents never overrides this group's
            // own refusal.
            if (group->ignoreParentGroups) return true;
        }
    }
    return true;
}

bool CanvasGroup::BlocksRaycastsAt(const Node* node) {
    for (const Node* n = node; n; n = n->Parent()) {
        if (auto* group = n->GetComponent<CanvasGroup>(); group && group->Enabled()) {
            if (!group->blocksRaycasts) return false;
            if (group->ignoreParentGroups) return true;
        }
    }
    return true;
}

float CanvasGroup::AlphaAt(const Node* node) {
    float alpha = 1.f;
    for (const Node* n = node; n; n = n->Parent()) {
        if (auto* group = n->GetComponent<CanvasGroup>(); group && group->Enabled()) {
            // Two nested groups at 0.5 give 0.25; if the inner one ignores its parents, the result
            // stays 0.5.
            alpha *= group->alpha;
            if (group->ignoreParentGroups) break;
        }
    }
    return alpha;
}

}  // namespace zt
