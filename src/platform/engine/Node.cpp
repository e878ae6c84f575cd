/*
 * Keeps a tree of nodes in which each parent owns its children, tells components when their
 * effective activity changes, and turns anchors, pivots, scale and rotation into matrices. A
 * change to a flag or a parent link compares ActiveInHierarchy before and after, and a difference
 * sends NotifyActiveChanged down the subtree. Handlers may change the tree during such a walk, so
 * running walks are recorded in one shared stack that DestroyImmediate consults before freeing
 * anything. Geometry is computed on demand: sizes come down from the canvas through the parents,
 * and matrices are multiplied up to the root.
 */
#include "platform/engine/Node.h"

#include <algorithm>

#include "platform/engine/App.h"
#include "platform/engine/Component.h"
#include "platform/log/Log.h"

namespace zt {
namespace {

// The nodes whose walks are running, innermost last (walks nest when a handler changes activity further down).
std::vector<const Node*>& RunningWalks() {
    // One stack serves all nodes and has no lock, so walks have to stay on the main thread.
    static std::vector<const Node*> walks;
    return walks;
}

void RequestRedraw() {
    if (App* app = App::Current()) app->RequestRedraw();
}

}  // namespace

// Marks a node as walked for the lifetime of the scope.
class Node::WalkScope {
  public:
    explicit WalkScope(const Node& node) { RunningWalks().push_back(&node); }
    ~WalkScope() { RunningWalks().pop_back(); }
    // A copy would pop a second time and remove the entry of some outer walk.
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;
};

// True when a running walk is on `node` itself or below it; a walk on an ancestor does not count.
// With only b being walked in a/b/c, the answer is true for a and b and false for c.
bool Node::WalkInside(const Node* node) {
    if (!node) return false;
    for (const Node* walked : RunningWalks())
        if (walked == node || walked->IsDescendantOf(node)) return true;
    return false;
}

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
    StopAllRoutines();
    // Tokens expire before any OnDestroy runs, so a handler that checks one already finds this
    // node gone.
    life_.reset();
    // From here RemoveComponent leaves the list alone, so the indexes of the loop below stay
    // valid.
    destroying_ = true;
    WalkScope walk(*this);
    // OnDestroy runs while the whole subtree is still in memory: this node's components first, then each child's
    // (during the children's own destruction); nothing is freed until every OnDestroy above it has run. Indexes,
    // not iterators: a handler may add a component or a child here, which is then destroyed with the rest.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* component = components_[i].get();
        if (App* app = App::Current()) app->ForgetComponent(component);
        component->OnDestroy();
    }
    // The children are moved out before they die, so a node that one of their handlers adds here
    // lands in the emptied list and is freed by the next pass. The vector being cleared never
    // grows under its own destruction.
    while (!children_.empty()) {
        auto dying = std::move(children_);
        children_.clear();
        dying.clear();
    }
    // Components go last: while the children are destroyed, this node's components have had their
    // OnDestroy but are still in memory.
    components_.clear();
}

Node* Node::AddChild(std::unique_ptr<Node> child) {
    if (!child) return nullptr;
    Node* raw = child.get();
    if (destroying_) Log::Warning("Node::AddChild: " + name_ + " is being destroyed; " + raw->name_ + " goes with it");
    // A node without a parent counts as active if its own flag is on, so a fresh node put under an
    // active parent raises nothing here, while one put under an inactive parent gets its
    // OnDisable.
    bool wasActive = raw->ActiveInHierarchy();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    RequestRedraw();
    bool nowActive = raw->ActiveInHierarchy();
    if (wasActive != nowActive) raw->NotifyActiveChanged(nowActive);
    return raw;
}

Node* Node::CreateChild(std::string name) {
    return AddChild(std::make_unique<Node>(std::move(name)));
}

Node* Node::CreateChildAt(std::string name, Vec2 centre, Vec2 size) {
    Node* child = CreateChild(std::move(name));
    // With both anchors in the corner the parent's size drops out of Size, and the position counts
    // from that corner. In a parent 200 wide with pivot 0.5, a centre at x = 30 lies 70 left of
    // the parent's pivot.
    child->SetAnchors({0, 0}, {0, 0}, {0.5f, 0.5f});
    child->anchoredPosition = centre;
    child->sizeDelta = size;
    return child;
}

std::unique_ptr<Node> Node::DetachFromParent() {
    if (!parent_) return nullptr;
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    if (it == siblings.end()) return nullptr;
    bool wasActive = ActiveInHierarchy();
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    RequestRedraw();
    // Once detached, the node no longer inherits inactivity: one whose own flag is on gets its
    // OnEnable here when it leaves an inactive parent.
    if (wasActive != ActiveInHierarchy()) NotifyActiveChanged(!wasActive);
    return self;
}

void Node::SetParent(Node* parent) {
    if (!parent) {
        // No parent of its own would leave nobody owning the node: it goes to the top of the tree it is in.
        parent = Root();
        if (parent == this) return;
    }
    // These checks come before the detach, so a refused move leaves the tree untouched. A move
    // into its own subtree would close a loop that no walk up the parents could leave.
    if (parent == parent_ || parent == this || parent->IsDescendantOf(this)) return;
    auto self = DetachFromParent();
    if (!self) {
        Log::Error("Node::SetParent: " + name_ + " has no owning parent to move from");
        return;
    }
    parent->AddChild(std::move(self));
}

int Node::SiblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return 0;
}

// The index is the place after the move: in A, B, C, D, moving A to 2 gives B, C, A, D. Values out
// of range are clamped to the first or last place.
void Node::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    int current = SiblingIndex();
    int count = static_cast<int>(siblings.size());
    index = std::clamp(index, 0, count - 1);
    if (index == current) return;
    auto self = std::move(siblings[current]);
    siblings.erase(siblings.begin() + current);
    siblings.insert(siblings.begin() + index, std::move(self));
    RequestRedraw();
}

void Node::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void Node::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// Takes the first child with a matching name at each level and does not go back: if two children
// are called a and only the second holds b, "a/b" gives null. An empty path gives null too, not
// this node.
Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (auto& child : current->children_)
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(current == this ? nullptr : current);
}

// Tests a child, then its whole subtree, then the next sibling; this node's own name is not
// tested.
Node* Node::FindDeep(std::string_view name) const {
    for (auto& child : children_) {
        if (child->name_ == name) return child.get();
        if (Node* found = child->FindDeep(name)) return found;
    }
    return nullptr;
}

Node* Node::Root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

bool Node::IsDescendantOf(const Node* ancestor) const {
    for (const Node* n = parent_; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

// Under an inactive ancestor only the flag changes; the walk that later activates the ancestor
// reads it.
void Node::SetActive(bool active) {
    if (active_ == active) return;
    bool wasActive = ActiveInHierarchy();
    active_ = active;
    RequestRedraw();
    bool nowActive = ActiveInHierarchy();
    if (wasActive != nowActive) NotifyActiveChanged(nowActive);
}

// A node waiting for destruction counts as inactive, and so does everything below it, though the
// active flags stay as they were.
bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->active_ || n->destroyPending_) return false;
    return true;
}

bool Node::HasComponent(const Component* component) const {
    return std::any_of(components_.begin(), components_.end(),
                       [component](const auto& c) { return c.get() == component; });
}

void Node::NotifyActiveChanged(bool nowActive) {
    // Until this scope ends, DestroyImmediate on this node or an ancestor is put off or refused,
    // so a handler cannot free the node under the loops below that way.
    WalkScope walk(*this);
    // Handlers may add or remove components and children (an OnEnable that builds its rows is common): the walk
    // visits what was there when it began, skips what went away, and leaves what was added to its own notification.
    std::vector<Component*> components;
    components.reserve(components_.size());
    for (auto& component : components_) components.push_back(component.get());
    std::vector<std::pair<Node*, std::weak_ptr<void>>> children;
    children.reserve(children_.size());
    for (auto& child : children_) children.emplace_back(child.get(), child->LifeToken());
    for (Component* component : components) {
        // The pointer may be stale, so HasComponent compares addresses before anything reads
        // through it.
        if (!HasComponent(component) || !component->enabled_) continue;
        // A handler may have flipped the activity back; the walk of that flip informs the rest.
        if (ActiveInHierarchy() != nowActive) return;
        if (nowActive) {
            component->OnEnable();
            if (App* app = App::Current(); app && !component->started_) app->QueueStart(component);
        } else {
            component->OnDisable();
        }
    }
    for (auto& [child, life] : children) {
        // The token is tested first because a freed child must not be touched; the parent test
        // skips a child that was moved elsewhere.
        if (life.expired() || child->parent_ != this) continue;
        // A child switched off by its own flag was inactive before and stays so, hence its subtree
        // is passed over.
        if (child->active_ && child->ActiveInHierarchy() == nowActive) child->NotifyActiveChanged(nowActive);
    }
}

void Node::StopRoutinesDeep() {
    // Stopping a routine runs no code of the routine, so nothing can change the children under this loop.
    StopAllRoutines();
    for (auto& child : children_) child->StopRoutinesDeep();
}

void Node::Destroy() {
    if (destroyPending_) return;
    App* app = App::Current();
    // Without an App there is no end of frame to wait for.
    if (!app) {
        DestroyImmediate();
        return;
    }
    bool wasActive = ActiveInHierarchy();
    // Set after wasActive is read and before the walk: the walk stops at once unless
    // ActiveInHierarchy already agrees with the value it announces.
    destroyPending_ = true;
    RequestRedraw();
    StopRoutinesDeep();
    if (wasActive) NotifyActiveChanged(false);
    app->QueueDestroy(this);
}

void Node::DestroyImmediate() {
    if (!parent_) {
        Log::Error("Node::DestroyImmediate on a root node " + name_ + "; its owner must free it");
        return;
    }
    // Destroy is called only when there is an App, since without one it would come straight back
    // here.
    if (WalkInside(this)) {
        // Freeing it now would pull the tree out from under the walk that is running in it.
        if (App::Current()) {
            Log::Warning("Node::DestroyImmediate: " + name_ + " is being walked; destroyed at the end of the frame");
            Destroy();
        } else {
            Log::Error("Node::DestroyImmediate: " + name_ + " is being walked; refused");
        }
        return;
    }
    // The node leaves its parent's list before it dies, so its OnDestroy handlers already see a
    // null Parent().
    auto self = DetachFromParent();
    self.reset();
}

// The component is stored and knows its node before Awake, which may therefore look up its
// siblings. Activity is read after Awake, as that call may have changed it.
void Node::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->node_ = this;
    components_.push_back(std::move(component));
    RequestRedraw();
    raw->Awake();
    if (ActiveInHierarchy()) {
        raw->OnEnable();
        if (App* app = App::Current()) app->QueueStart(raw);
    }
}

void Node::RemoveComponent(Component* component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [component](const auto& c) { return c.get() == component; });
    if (it == components_.end()) return;
    if (destroying_) return;  // the destroy walk is visiting the components; they all go at its end
    if (App* app = App::Current()) app->ForgetComponent(component);
    (*it)->OnDestroy();
    // OnDestroy may itself have added or removed components: find it again.
    it = std::find_if(components_.begin(), components_.end(),
                      [component](const auto& c) { return c.get() == component; });
    if (it != components_.end()) components_.erase(it);
    RequestRedraw();
}

// --- rect transform ---

Vec2 Node::ParentSize() const {
    if (parent_) return parent_->Size();
    if (App* app = App::Current()) return app->CanvasSize();
    return {1080, 1920};
}

// In a parent 1000 wide, anchors 0.25 to 0.75 and a size delta of 20 give 500 + 20 = 520.
Vec2 Node::Size() const {
    Vec2 parent = ParentSize();
    return {sizeDelta.x + (anchorMax.x - anchorMin.x) * parent.x, sizeDelta.y + (anchorMax.y - anchorMin.y) * parent.y};
}

// Solves Size for the delta against the parent's present size; with anchors apart, a later change
// of the parent still changes the result.
void Node::SetSize(Vec2 size) {
    Vec2 parent = ParentSize();
    sizeDelta = {size.x - (anchorMax.x - anchorMin.x) * parent.x, size.y - (anchorMax.y - anchorMin.y) * parent.y};
}

void Node::SetAnchors(Vec2 min, Vec2 max, Vec2 pivotValue) {
    anchorMin = min;
    anchorMax = max;
    pivot = pivotValue;
}

void Node::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

Rect Node::LocalRect() const {
    Vec2 size = Size();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Affine Node::LocalToParent() const {
    Vec2 parentSize = ParentSize();
    Vec2 parentPivot = parent_ ? parent_->pivot : Vec2{0, 0};
    // The reference point lies between the anchors in proportion to the pivot. With anchors 0 to
    // 1, pivot 0.25 and a parent 400 wide with pivot 0.5, x is (0.25 - 0.5) * 400 = -100 before
    // the offset.
    Vec2 anchorRef{Lerp(anchorMin.x, anchorMax.x, pivot.x), Lerp(anchorMin.y, anchorMax.y, pivot.y)};
    Vec2 position = (anchorRef - parentPivot) * parentSize + anchoredPosition;
    float rad = 3.14159265358979f / 180.f;
    // A turn of 60 degrees about y halves the width; past 90 the cosine is negative and the
    // drawing is mirrored.
    float sx = localScale.x * std::cos(localEulerAngles.y * rad);
    float sy = localScale.y * std::cos(localEulerAngles.x * rad);
    return Affine::Translate(position) * Affine::Rotate(localEulerAngles.z) * Affine::Scale(sx, sy);
}

Affine Node::LocalToWorld() const {
    Affine m = LocalToParent();
    for (const Node* n = parent_; n; n = n->parent_) m = n->LocalToParent() * m;
    return m;
}

Vec2 Node::WorldPosition() const {
    return LocalToWorld().Apply({0, 0});
}

// The anchored position is an offset in the parent's space, so the difference measured there is
// simply added: a pivot at 30 that should be at 50 gains 20, whatever the anchors are.
void Node::SetWorldPosition(Vec2 position) {
    Affine parentWorld = parent_ ? parent_->LocalToWorld() : Affine{};
    Vec2 inParent = parentWorld.Inverse().Apply(position);
    Vec2 current = LocalToParent().Apply({0, 0});
    anchoredPosition = anchoredPosition + (inParent - current);
}

Vec2 Node::WorldToLocal(Vec2 world) const {
    return LocalToWorld().Inverse().Apply(world);
}

// Testing in local space lets the plain rectangle serve for rotated and scaled nodes as well.
bool Node::ContainsWorldPoint(Vec2 world) const {
    return LocalRect().Contains(WorldToLocal(world));
}

// Square roots are not negative, so a mirrored node reports a positive scale.
Vec2 Node::LossyScale() const {
    Affine m = LocalToWorld();
    return {std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d)};
}

// --- Component ---

Component::~Component() = default;

bool Component::ActiveAndEnabled() const {
    return enabled_ && node_ && node_->ActiveInHierarchy();
}

// On an inactive node only the flag is stored; the next activation walk reads it. A component
// enabled for the first time still has its start queued here.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (App* app = App::Current()) app->RequestRedraw();
    if (!node_ || !node_->ActiveInHierarchy()) return;
    if (enabled) {
        OnEnable();
        if (App* app = App::Current(); app && !started_) app->QueueStart(this);
    } else {
        OnDisable();
    }
}

// Switching off clears the wish but not the registration, so switching on again does not register
// a component twice.
void Component::SetUpdateEnabled(bool enabled) {
    wantsUpdate_ = enabled;
    if (enabled && !registeredForUpdate_)
        if (App* app = App::Current()) app->RegisterUpdate(this);
}

}  // namespace zt
