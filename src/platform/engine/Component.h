#pragma once
// Component is behaviour or appearance attached to a Node. Subclasses override the hooks they need: Awake (when
// added), Start (before the first frame it is active), Update (every frame, only if the component opted in with
// SetUpdateEnabled), OnEnable/OnDisable (the node's activity in the hierarchy changed), OnDestroy (before it is
// freed), and the pointer hooks. Components are owned by their node. Main thread only.
#include "platform/engine/Math.h"

namespace zt {

class Node;
class App;
class VisualHash;

struct PointerEvent {
    Vec2 position;       // canvas coordinates
    Vec2 pressPosition;  // where the press began
    Vec2 delta;          // movement since the last event
    Node* pointerPress = nullptr;
    Node* pointerDrag = nullptr;
    bool used = false;
};

class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    [[nodiscard]] Node* node() const { return node_; }
    [[nodiscard]] bool ActiveAndEnabled() const;
    [[nodiscard]] bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // Opts in to (or out of) Update every frame.
    void SetUpdateEnabled(bool enabled);

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update(float /*deltaTime*/) {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Pointer hooks; a component that returns true from the matching Handles... receives the event.
    virtual bool HandlesPointerDown() const { return false; }
    virtual bool HandlesPointerUp() const { return false; }
    virtual bool HandlesClick() const { return false; }
    virtual bool HandlesDrag() const { return false; }
    virtual bool HandlesDrop() const { return false; }
    virtual bool HandlesScroll() const { return false; }
    // Receives OnPointerEnter/OnPointerExit (pointer and click handlers receive them too).
    virtual bool HandlesHover() const { return false; }
    virtual void OnPointerDown(PointerEvent&) {}
    virtual void OnPointerUp(PointerEvent&) {}
    virtual void OnPointerClick(PointerEvent&) {}
    virtual void OnPointerEnter(PointerEvent&) {}
    virtual void OnPointerExit(PointerEvent&) {}
    virtual void OnBeginDrag(PointerEvent&) {}
    virtual void OnDrag(PointerEvent&) {}
    virtual void OnEndDrag(PointerEvent&) {}
    virtual void OnDrop(PointerEvent&) {}
    virtual void OnScroll(PointerEvent&, float /*amount*/) {}
    // A graphic that the pointer can hit (images with raycastTarget on).
    virtual bool IsRaycastTarget() const { return false; }
    // Folds in every value of this component that the renderer draws from, so that a change to any of them (by a
    // setter, a tween, a field written directly or a per-frame Update) makes the next frame redraw. Components
    // that draw nothing keep the default.
    virtual void AddVisualState(VisualHash& /*hash*/) const {}
    // Whether that state also shapes how the node's descendants are drawn (opacity, clipping, layer order), so a
    // change to it means the whole subtree must be drawn again.
    virtual bool ShapesDescendants() const { return false; }

  private:
    friend class Node;
    friend class App;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool wantsUpdate_ = false;
    bool started_ = false;
    bool registeredForUpdate_ = false;
};

}  // namespace zt
