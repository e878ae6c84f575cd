#include "platform/engine/ChangeTracker.h"

#include "platform/engine/Component.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/VisualHash.h"

namespace zt {

bool ChangeTracker::Scan(const std::vector<Node*>& roots, uint64_t frame, Caret caret) {
    scanned_ = 0;
    bool changed = false;
    VisualHash order;
    for (Node* root : roots) {
        if (!root) continue;
        order.AddPointer(root);
        changed = ScanNode(*root, frame, caret) || changed;
    }
    if (order.Value() != rootsHash_) {
        rootsHash_ = order.Value();
        changed = true;
    }
    return changed;
}

bool ChangeTracker::ScanNode(Node& node, uint64_t frame, const Caret& caret) {
    ++scanned_;
    VisualHash hash;
    bool shown = node.active_ && !node.destroyPending_;
    hash.AddFlag(shown);
    if (shown) {
        hash.Add(node.anchoredPosition);
        hash.Add(node.sizeDelta);
        hash.Add(node.anchorMin);
        hash.Add(node.anchorMax);
        hash.Add(node.pivot);
        hash.Add(node.localScale);
        hash.Add(node.localEulerAngles);
        for (auto& child : node.children_) hash.AddPointer(child.get());
        for (auto& component : node.components_) {
            hash.AddPointer(component.get());
            hash.AddFlag(component->Enabled());
            component->AddVisualState(hash);
        }
        if (caret.field && caret.field->textLabel && caret.field->textLabel->node() == &node) {
            hash.Add(static_cast<uint64_t>(caret.field->CaretIndex()));
            hash.Add(caret.phase);
        }
    }
    bool changed = hash.Value() != node.visualHash_;
    if (changed) {
        node.visualHash_ = hash.Value();
        node.visualChangedAt_ = frame;
    }
    // What an inactive node holds is not drawn; its children are scanned again when it shows.
    if (shown)
        for (auto& child : node.children_) changed = ScanNode(*child, frame, caret) || changed;
    return changed;
}

}  // namespace zt
