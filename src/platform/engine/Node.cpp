#include "platform/engine/Node.h"

#include <algorithm>

#include "platform/engine/App.h"
#include "platform/engine/Component.h"
#include "platform/log/Log.h"

namespace zt {

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
    StopAllRoutines();
    life_.reset();
    // OnDestroy runs while the whole subtree is still in memory: this node's components first, then each child's
    // (during the children's own destruction); nothing is freed until every OnDestroy above it has run.
    for (auto& component : components_) {
        if (App* app = App::Current()) app->ForgetComponent(component.get());
        component->OnDestroy();
    }
    children_.clear();
    components_.clear();
}

Node* Node::AddChild(std::unique_ptr<Node> child) {
    if (!child) return nullptr;
    Node* raw = child.get();
    bool wasActive = raw->ActiveInHierarchy();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    bool nowActive = raw->ActiveInHierarchy();
    if (wasActive != nowActive) raw->NotifyActiveChanged(nowActive);
    return raw;
}

Node* Node::CreateChild(std::string name) {
    return AddChild(std::make_unique<Node>(std::move(name)));
}

Node* Node::CreateChildAt(std::string name, Vec2 centre, Vec2 size) {
    Node* child = CreateChild(std::move(name));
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
    if (wasActive != ActiveInHierarchy()) NotifyActiveChanged(!wasActive);
    return self;
}

void Node::SetParent(Node* parent) {
    if (parent == parent_ || parent == this || (parent && parent->IsDescendantOf(this))) return;
    auto self = DetachFromParent();
    if (!self) {
        Log::Error("Node::SetParent: " + name_ + " has no owning parent to move from");
        return;
    }
    if (parent)
        parent->AddChild(std::move(self));
    else
        self.release();  // the caller asked for a root; ownership moves to whoever keeps it (rare, tests)
}

int Node::SiblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return 0;
}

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
}

void Node::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void Node::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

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

void Node::SetActive(bool active) {
    if (active_ == active) return;
    bool wasActive = ActiveInHierarchy();
    active_ = active;
    bool nowActive = ActiveInHierarchy();
    if (wasActive != nowActive) NotifyActiveChanged(nowActive);
}

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->active_ || n->destroyPending_) return false;
    return true;
}

void Node::NotifyActiveChanged(bool nowActive) {
    for (auto& component : components_) {
        if (!component->enabled_) continue;
        if (nowActive) {
            component->OnEnable();
            if (App* app = App::Current(); app && !component->started_) app->QueueStart(component.get());
        } else {
            component->OnDisable();
        }
    }
    for (auto& child : children_)
        if (child->active_) child->NotifyActiveChanged(nowActive);
}

void Node::StopRoutinesDeep() {
    StopAllRoutines();
    for (auto& child : children_) child->StopRoutinesDeep();
}

void Node::Destroy() {
    if (destroyPending_) return;
    App* app = App::Current();
    if (!app) {
        DestroyImmediate();
        return;
    }
    bool wasActive = ActiveInHierarchy();
    destroyPending_ = true;
    StopRoutinesDeep();
    if (wasActive) NotifyActiveChanged(false);
    app->QueueDestroy(this);
}

void Node::DestroyImmediate() {
    if (!parent_) {
        Log::Error("Node::DestroyImmediate on a root node " + name_ + "; its owner must free it");
        return;
    }
    auto self = DetachFromParent();
    self.reset();
}

void Node::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->node_ = this;
    components_.push_back(std::move(component));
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
    if (App* app = App::Current()) app->ForgetComponent(component);
    (*it)->OnDestroy();
    components_.erase(it);
}

// --- rect transform ---

Vec2 Node::ParentSize() const {
    if (parent_) return parent_->Size();
    if (App* app = App::Current()) return app->CanvasSize();
    return {1080, 1920};
}

Vec2 Node::Size() const {
    Vec2 parent = ParentSize();
    return {sizeDelta.x + (anchorMax.x - anchorMin.x) * parent.x, sizeDelta.y + (anchorMax.y - anchorMin.y) * parent.y};
}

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
    Vec2 anchorRef{Lerp(anchorMin.x, anchorMax.x, pivot.x), Lerp(anchorMin.y, anchorMax.y, pivot.y)};
    Vec2 position = (anchorRef - parentPivot) * parentSize + anchoredPosition;
    float rad = 3.14159265358979f / 180.f;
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

void Node::SetWorldPosition(Vec2 position) {
    Affine parentWorld = parent_ ? parent_->LocalToWorld() : Affine{};
    Vec2 inParent = parentWorld.Inverse().Apply(position);
    Vec2 current = LocalToParent().Apply({0, 0});
    anchoredPosition = anchoredPosition + (inParent - current);
}

Vec2 Node::WorldToLocal(Vec2 world) const {
    return LocalToWorld().Inverse().Apply(world);
}

bool Node::ContainsWorldPoint(Vec2 world) const {
    return LocalRect().Contains(WorldToLocal(world));
}

Vec2 Node::LossyScale() const {
    Affine m = LocalToWorld();
    return {std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d)};
}

// --- Component ---

Component::~Component() = default;

bool Component::ActiveAndEnabled() const {
    return enabled_ && node_ && node_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!node_ || !node_->ActiveInHierarchy()) return;
    if (enabled) {
        OnEnable();
        if (App* app = App::Current(); app && !started_) app->QueueStart(this);
    } else {
        OnDisable();
    }
}

void Component::SetUpdateEnabled(bool enabled) {
    wantsUpdate_ = enabled;
    if (enabled && !registeredForUpdate_)
        if (App* app = App::Current()) app->RegisterUpdate(this);
}

}  // namespace zt
