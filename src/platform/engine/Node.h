#pragma once
// Node is one object of the scene tree: a name, a tag, an active flag, a parent that owns it and ordered children
// (the sibling index is the drawing order: later siblings are drawn on top), a rectangle transform in the usual UI
// terms, and components. Everything visible is state on nodes, so tests assert on it and the renderer only draws.
//
// Rect transform: the node's rectangle is placed inside its parent's rectangle by anchors (min/max, fractions of
// the parent's size), a pivot (fraction of its own size), an anchored position (offset of the pivot from the anchor
// reference point) and a size delta (size beyond the anchors' span); local scale and Euler rotation apply around the
// pivot (rotation about x or y shrinks the drawing along y or x, which is how a card flip looks).
//
// Lifetime: parents own children. Destroy() is deferred to the end of the frame (the node stops taking input and
// its routines stop at once); DestroyImmediate() is for owners that know no code of the node is running. Destroying
// a node destroys its components (and so their connections), its routines and its children. Main thread only.
//
// Walks: activation, enable and destroy walks call into components (OnEnable, OnDisable, OnDestroy) that may change
// the tree. A walk works on a snapshot of the children and components it visits, so nodes and components added
// meanwhile are left to their own notification and removed ones are skipped; DestroyImmediate() of a node that a
// running walk is inside (or that contains it) is turned into a deferred Destroy(), and a node being destroyed
// frees whatever is added to it during its destruction.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace zt {

class Component;

class Node : public RoutineOwner {
  public:
    explicit Node(std::string name = "Node");
    ~Node() override;

    // --- tree ---
    Node* AddChild(std::unique_ptr<Node> child);
    Node* CreateChild(std::string name);
    // A child of fixed `size` whose centre sits at `centre`, measured from this node's bottom-left corner (the way
    // screens built in code lay out their parts).
    Node* CreateChildAt(std::string name, Vec2 centre, Vec2 size);
    // Takes this node out of its parent; the caller owns it from then on.
    std::unique_ptr<Node> DetachFromParent();
    // Moves this node under `parent`, keeping local values. Null moves it to the top of its own tree (directly under
    // the scene root or the persistent root it belongs to), which keeps it owned and drawn.
    void SetParent(Node* parent);
    [[nodiscard]] Node* Parent() const { return parent_; }
    [[nodiscard]] size_t ChildCount() const { return children_.size(); }
    [[nodiscard]] Node* Child(size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    [[nodiscard]] const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
    [[nodiscard]] int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // A direct child by name, or a path "a/b/c".
    [[nodiscard]] Node* Find(std::string_view path) const;
    // Depth-first search of all descendants by name.
    [[nodiscard]] Node* FindDeep(std::string_view name) const;
    [[nodiscard]] Node* Root();
    [[nodiscard]] bool IsDescendantOf(const Node* ancestor) const;

    // --- identity and activity ---
    [[nodiscard]] const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    void SetActive(bool active);
    [[nodiscard]] bool ActiveSelf() const { return active_; }
    [[nodiscard]] bool ActiveInHierarchy() const;
    void Destroy();
    void DestroyImmediate();
    [[nodiscard]] bool DestroyPending() const { return destroyPending_; }
    // A token that expires when the node is destroyed; lets tweens and callbacks outlive-check it.
    [[nodiscard]] std::weak_ptr<void> LifeToken() const { return life_; }
    // The change tracker's stamp (App::ChangeStamp) of the scan that last saw this node look different: its
    // transform, activity, children or a component's drawn state. The renderer keeps what it drew while this is
    // older than its last frame.
    [[nodiscard]] uint64_t LastVisualChange() const { return visualChangedAt_; }
    // The same for the part of its state that its descendants are drawn under (transform, activity, opacity,
    // clipping): when this is new, the whole subtree looks different.
    [[nodiscard]] uint64_t LastInheritedChange() const { return inheritedChangedAt_; }
    // Whether an activation, enable or destroy walk is running on `node` or inside its subtree.
    [[nodiscard]] static bool WalkInside(const Node* node);

    // --- components ---
    template <class C, class... Args>
    C* AddComponent(Args&&... args) {
        auto component = std::make_unique<C>(std::forward<Args>(args)...);
        C* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <class C>
    [[nodiscard]] C* GetComponent() const {
        for (auto& component : components_)
            if (auto* c = dynamic_cast<C*>(component.get())) return c;
        return nullptr;
    }
    template <class C>
    [[nodiscard]] C* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (auto* c = n->GetComponent<C>()) return c;
        return nullptr;
    }
    template <class C>
    [[nodiscard]] C* GetComponentInChildren(bool includeInactive = false) const {
        if (auto* c = GetComponent<C>()) return c;
        for (auto& child : children_) {
            if (!includeInactive && !child->active_) continue;
            if (auto* c = child->GetComponentInChildren<C>(includeInactive)) return c;
        }
        return nullptr;
    }
    template <class C>
    void GetComponentsInChildren(std::vector<C*>& out, bool includeInactive = false) const {
        if (auto* c = GetComponent<C>()) out.push_back(c);
        for (auto& child : children_)
            if (includeInactive || child->active_) child->GetComponentsInChildren<C>(out, includeInactive);
    }
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    void RemoveComponent(Component* component);

    // --- rect transform ---
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec3 localScale{1, 1, 1};
    Vec3 localEulerAngles{0, 0, 0};

    // Size of the rectangle (size delta plus the anchors' share of the parent's size).
    [[nodiscard]] Vec2 Size() const;
    // Sets the size for the current anchors (adjusts sizeDelta).
    void SetSize(Vec2 size);
    // Convenience: anchors and pivot in one call.
    void SetAnchors(Vec2 min, Vec2 max, Vec2 pivotValue);
    // Fills the parent: anchors 0..1, no offsets.
    void Stretch();
    // The local rectangle relative to the pivot (x, y: bottom-left corner).
    [[nodiscard]] Rect LocalRect() const;
    [[nodiscard]] Affine LocalToParent() const;
    [[nodiscard]] Affine LocalToWorld() const;
    // The pivot's position on the canvas.
    [[nodiscard]] Vec2 WorldPosition() const;
    void SetWorldPosition(Vec2 position);
    // The canvas point as a point of this node's local space (relative to its pivot).
    [[nodiscard]] Vec2 WorldToLocal(Vec2 world) const;
    [[nodiscard]] bool ContainsWorldPoint(Vec2 world) const;
    // The node's combined scale on the canvas (product of the ancestors' scales, including flips).
    [[nodiscard]] Vec2 LossyScale() const;

  private:
    friend class App;
    friend class ChangeTracker;
    class WalkScope;
    void Attach(std::unique_ptr<Component> component);
    void NotifyActiveChanged(bool nowActive);
    [[nodiscard]] bool HasComponent(const Component* component) const;
    void StopRoutinesDeep();
    [[nodiscard]] Vec2 ParentSize() const;

    std::string name_;
    std::string tag_;
    bool active_ = true;
    bool destroyPending_ = false;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    bool destroying_ = false;
    // The change tracker's folds of what this node draws from: all of it, the part its descendants inherit, and
    // its list of children; and the stamps of the scans that last saw the first two differ.
    uint64_t visualHash_ = 0;
    uint64_t inheritedHash_ = 0;
    uint64_t childrenHash_ = 0;
    uint64_t visualChangedAt_ = 0;
    uint64_t inheritedChangedAt_ = 0;
};

}  // namespace zt
