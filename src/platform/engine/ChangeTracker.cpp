#include "platform/engine/ChangeTracker.h"

#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/VisualHash.h"

namespace zt {

bool ChangeTracker::Scan(const std::vector<Node*>& roots, Caret caret) {
    otherChange_ = false;
    const uint64_t frame = ++stamp_;
    bool changed = false;
    VisualHash order;
    for (Node* root : roots) {
        if (!root) continue;
        order.AddPointer(root);
        changed = ScanNode(*root, frame, caret, 0) || changed;
    }
    if (order.Value() != rootsHash_) {
        rootsHash_ = order.Value();
        changed = true;
        otherChange_ = true;
    }
    if (caret.field != lastCaret_.field) otherChange_ = changed;
    lastCaret_ = caret;
    onlyCaretBlinked_ = changed && !otherChange_;
    return changed;
}

bool ChangeTracker::ScanNode(Node& node, uint64_t frame, const Caret& caret, size_t siblingIndex) {
    // What the subtree is drawn under, what only this node draws, and the list of children, kept apart: a card
    // moved from one hand to another changes the two lists but redraws only the card.
    VisualHash inherited, own, children;
    std::optional<uint64_t> blinkHash;
    bool shown = node.active_ && !node.destroyPending_;
    inherited.AddFlag(shown);
    if (shown) {
        inherited.Add(node.anchoredPosition);
        inherited.Add(node.sizeDelta);
        inherited.Add(node.anchorMin);
        inherited.Add(node.anchorMax);
        inherited.Add(node.pivot);
        inherited.Add(node.localScale);
        inherited.Add(node.localEulerAngles);
        own.AddPointer(node.parent_);
        own.Add(static_cast<uint64_t>(siblingIndex));  // drawing order among siblings
        for (auto& child : node.children_) children.AddPointer(child.get());
        for (auto& component : node.components_) {
            VisualHash& hash = component->ShapesDescendants() ? inherited : own;
            hash.AddPointer(component.get());
            hash.AddFlag(component->Enabled());
            component->AddVisualState(hash);
        }
        if (caret.field && caret.field->textLabel && caret.field->textLabel->node() == &node) {
            own.Add(static_cast<uint64_t>(caret.field->CaretIndex()));
            auto [first, last] = caret.field->SelectionRange();
            own.Add(static_cast<uint64_t>(first) << 32 | static_cast<uint64_t>(last));
            // What the node would hash to in the last scan's blink phase: if that is what it hashed to then, only
            // the caret blinked here.
            VisualHash lastPhase = own;
            lastPhase.Add(lastCaret_.phase);
            lastPhase.Add(inherited.Value());
            blinkHash = lastPhase.Value();
            own.Add(caret.phase);
        }
    }
    own.Add(inherited.Value());
    bool changed = false;
    if (inherited.Value() != node.inheritedHash_) {
        node.inheritedHash_ = inherited.Value();
        node.inheritedChangedAt_ = frame;
    }
    if (own.Value() != node.visualHash_) {
        if (!blinkHash || *blinkHash != node.visualHash_) otherChange_ = true;
        node.visualHash_ = own.Value();
        node.visualChangedAt_ = frame;
        changed = true;
    }
    if (children.Value() != node.childrenHash_) {
        node.childrenHash_ = children.Value();
        changed = true;  // a child came or went: the frame differs even if no node that stays does
        otherChange_ = true;
    }
    // What an inactive node holds is not drawn; its children are scanned again when it shows.
    if (shown)
        for (size_t i = 0; i < node.children_.size(); ++i)
            changed = ScanNode(*node.children_[i], frame, caret, i) || changed;
    return changed;
}

}  // namespace zt
