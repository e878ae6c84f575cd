#include "platform/engine/EventSystem.h"

#include <algorithm>

#include "platform/engine/App.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Node.h"
#include "platform/engine/RectMask.h"

namespace zt {
namespace {

template <class Pred>
Component* FindHandler(Node* from, Pred handles) {
    for (Node* n = from; n; n = n->Parent()) {
        for (auto& component : n->Components())
            if (component->ActiveAndEnabled() && handles(*component)) return component.get();
    }
    return nullptr;
}

}  // namespace

EventSystem::EventSystem(App& app) : app_(app) {}

EventSystem::Target EventSystem::MakeTarget(Component* component) {
    if (!component || !component->node()) return {};
    return {component, component->node()->LifeToken()};
}

void EventSystem::BeginFrame() {
    keysThisFrame_.clear();
}

bool EventSystem::HitNode(Node* node, Vec2 position, Node*& hit) const {
    if (!node->ActiveSelf() || node->DestroyPending()) return false;
    if (auto* group = node->GetComponent<CanvasGroup>(); group && group->Enabled() && !group->blocksRaycasts)
        return false;
    bool inside = node->ContainsWorldPoint(position);
    if (node->GetComponent<RectMask>() && !inside) return false;
    const auto& children = node->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (HitNode(it->get(), position, hit)) return true;
    if (!inside) return false;
    for (auto& component : node->Components()) {
        if (component->Enabled() && component->IsRaycastTarget()) {
            hit = node;
            return true;
        }
    }
    return false;
}

Node* EventSystem::Raycast(Vec2 position) const {
    auto layers = app_.Layers();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        Node* layer = *it;
        if (!layer->ActiveInHierarchy()) continue;
        if (!CanvasGroup::BlocksRaycastsAt(layer->Parent() ? layer->Parent() : layer)) continue;
        Node* hit = nullptr;
        if (HitNode(layer, position, hit)) return hit;
    }
    return nullptr;
}

bool EventSystem::IsReachable(const Node* node) const {
    if (!node || !node->ActiveInHierarchy()) return false;
    Node* hit = Raycast(node->LocalToWorld().Apply(node->LocalRect().Center()));
    return hit && (hit == node || hit->IsDescendantOf(node) || node->IsDescendantOf(hit));
}

void EventSystem::PointerDown(Vec2 position) {
    if (pressed_) PointerUp(lastPosition_);
    pressed_ = true;
    dragging_ = false;
    pressPosition_ = lastPosition_ = position;
    Node* hit = Raycast(position);

    // A press anywhere but on the focused field ends its editing.
    if (InputField* field = Focused()) {
        if (!hit || (hit != field->node() && !hit->IsDescendantOf(field->node()))) field->DeactivateInputField();
    }

    downTarget_ = MakeTarget(FindHandler(hit, [](Component& c) { return c.HandlesPointerDown(); }));
    clickTarget_ = MakeTarget(FindHandler(hit, [](Component& c) { return c.HandlesClick(); }));
    dragTarget_ = MakeTarget(FindHandler(hit, [](Component& c) { return c.HandlesDrag(); }));
    if (Component* down = downTarget_.Get()) {
        PointerEvent event{.position = position, .pressPosition = position, .pointerPress = down->node()};
        down->OnPointerDown(event);
    }
}

void EventSystem::PointerMove(Vec2 position) {
    Vec2 delta = position - lastPosition_;
    lastPosition_ = position;
    if (!pressed_) return;
    Component* drag = dragTarget_.Get();
    if (!drag) return;
    PointerEvent event{
        .position = position, .pressPosition = pressPosition_, .delta = delta, .pointerDrag = drag->node()};
    if (!dragging_) {
        if ((position - pressPosition_).Length() < dragThreshold) return;
        dragging_ = true;
        event.delta = position - pressPosition_;
        drag->OnBeginDrag(event);
        if (!dragTarget_.Get()) return;
    }
    drag->OnDrag(event);
}

void EventSystem::PointerUp(Vec2 position) {
    if (!pressed_) return;
    if (position != lastPosition_) PointerMove(position);
    pressed_ = false;
    PointerEvent event{.position = position, .pressPosition = pressPosition_};
    if (Component* down = downTarget_.Get()) {
        event.pointerPress = down->node();
        down->OnPointerUp(event);
    }
    bool wasDragging = dragging_;
    dragging_ = false;
    if (wasDragging) {
        if (Component* drag = dragTarget_.Get()) {
            event.pointerDrag = drag->node();
            Node* under = Raycast(position);
            if (Component* drop = FindHandler(under, [](Component& c) { return c.HandlesDrop(); })) {
                drop->OnDrop(event);
            }
            if ((drag = dragTarget_.Get())) drag->OnEndDrag(event);
        }
    } else if (Component* click = clickTarget_.Get()) {
        Node* under = Raycast(position);
        Component* releaseClick = FindHandler(under, [](Component& c) { return c.HandlesClick(); });
        if (releaseClick == click) click->OnPointerClick(event);
    }
    downTarget_ = clickTarget_ = dragTarget_ = {};
}

void EventSystem::Scroll(Vec2 position, float amount) {
    Node* hit = Raycast(position);
    if (Component* scroll = FindHandler(hit, [](Component& c) { return c.HandlesScroll(); })) {
        PointerEvent event{.position = position};
        scroll->OnScroll(event, amount);
    }
}

void EventSystem::KeyDown(Key key) {
    keysThisFrame_.push_back(key);
    InputField* field = Focused();
    switch (key) {
        case Key::Escape:
            if (field) field->DeactivateInputField();
            app_.onBackKey.Emit();
            break;
        case Key::Enter:
            if (field) field->Submit();
            break;
        case Key::Backspace:
            if (field) field->Backspace();
            break;
        default:
            break;
    }
}

void EventSystem::TextInput(std::string_view text) {
    if (InputField* field = Focused()) field->InsertText(text);
}

bool EventSystem::KeyPressedThisFrame(Key key) const {
    return std::find(keysThisFrame_.begin(), keysThisFrame_.end(), key) != keysThisFrame_.end();
}

Node* EventSystem::TapAt(Vec2 position) {
    PointerDown(position);
    Component* click = clickTarget_.Get();
    Node* clicked = click ? click->node() : nullptr;
    std::weak_ptr<void> life = clicked ? clicked->LifeToken() : std::weak_ptr<void>{};
    PointerUp(position);
    return life.expired() ? nullptr : clicked;
}

Node* EventSystem::Tap(Node* node) {
    if (!node) return nullptr;
    return TapAt(node->LocalToWorld().Apply(node->LocalRect().Center()));
}

void EventSystem::Drag(Node* node, Vec2 to, int steps) {
    if (!node) return;
    Vec2 from = node->LocalToWorld().Apply(node->LocalRect().Center());
    PointerDown(from);
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) PointerMove(Lerp(from, to, static_cast<float>(i) / steps));
    PointerUp(to);
}

void EventSystem::SetFocus(InputField* field) {
    InputField* current = Focused();
    if (current == field) return;
    focused_ = MakeTarget(field);
    if (current) current->DeactivateInputField();
}

void EventSystem::ClearFocus(InputField* field) {
    if (Focused() == field) focused_ = {};
}

InputField* EventSystem::Focused() const {
    return static_cast<InputField*>(focused_.Get());
}

}  // namespace zt
