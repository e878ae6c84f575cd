/*
 * Turns pointer, key and text input into calls on components. A press raycasts once and fixes the
 * nearest handlers for down, click and drag; later moves and the release go to those targets even
 * when the pointer has left them. Targets are kept with their node's life token, since a handler
 * may free nodes, and are asked for again after a dispatch that could have done so. Keys and text
 * go to the focused field, whose activation and deactivation call back into SetFocus and
 * ClearFocus here.
 */
#include "platform/engine/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/App.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Node.h"
#include "platform/engine/RectMask.h"

namespace zt {
namespace {

// The nearest node at or above `from` with an enabled component that handles the event.
template <class Pred>
Node* FindHandler(Node* from, Pred handles) {
    // A null `from` skips the loop, so callers can pass a missed raycast straight in. A node whose
    // handlers are all disabled is passed over and the event climbs on to an ancestor.
    for (Node* n = from; n; n = n->Parent()) {
        for (auto& component : n->Components())
            if (component->ActiveAndEnabled() && handles(*component)) return n;
    }
    return nullptr;
}

// Calls `call` on every enabled component of `node` that handles the event (components added meanwhile wait).
template <class Pred, class Call>
void Dispatch(Node* node, Pred handles, Call call) {
    if (!node) return;
    std::weak_ptr<void> life = node->LifeToken();
    // The receivers are collected first because a handler may add or remove components, which
    // would upset a loop running over the node's own list.
    std::vector<Component*> receivers;
    for (auto& component : node->Components())
        if (component->ActiveAndEnabled() && handles(*component)) receivers.push_back(component.get());
    for (Component* component : receivers) {
        // Checked before the component list is read again, as the handler just called may have
        // freed the node.
        if (life.expired()) return;
        // A handler may remove a later component; only call those still attached.
        bool attached = false;
        // The stored pointer is only compared here; it is not followed until the node's list
        // confirms it.
        for (auto& c : node->Components()) attached = attached || c.get() == component;
        if (attached) call(*component);
    }
}

bool HandlesDown(Component& c) {
    return c.HandlesPointerDown();
}
bool HandlesUp(Component& c) {
    return c.HandlesPointerUp();
}
bool HandlesClick(Component& c) {
    return c.HandlesClick();
}
bool HandlesDrag(Component& c) {
    return c.HandlesDrag();
}
bool HandlesDrop(Component& c) {
    return c.HandlesDrop();
}
bool HandlesScroll(Component& c) {
    return c.HandlesScroll();
}
bool HandlesHover(Component& c) {
    return c.HandlesPointerDown() || c.HandlesClick() || c.HandlesHover();
}

}  // namespace

EventSystem::EventSystem(App& app) : app_(app) {}

EventSystem::Target EventSystem::MakeTarget(Node* node) {
    if (!node) return {};
    // The token is taken while the node is known to live. An empty Target holds an expired one, so
    // Get() returns null for it as it does for a freed node.
    return {node, node->LifeToken()};
}

void EventSystem::BeginFrame() {
    // Must run before the frame's keys are fed in; run after them, it would wipe them before
    // KeyPressedThisFrame is asked.
    keysThisFrame_.clear();
}

// Depth-first search, last child first, because later siblings are drawn over earlier ones. `hit`
// is written only when the result is true.
bool EventSystem::HitNode(Node* node, Vec2 position, Node*& hit) const {
    if (!node->ActiveSelf() || node->DestroyPending()) return false;
    if (auto* group = node->GetComponent<CanvasGroup>(); group && group->Enabled() && !group->blocksRaycasts)
        return false;
    bool inside = node->ContainsWorldPoint(position);
    // A mask cuts off the subtree too, so this return has to come before the children. Without a
    // mask, a child sticking out of its parent's rectangle can still be hit.
    if (node->GetComponent<RectMask>() && !inside) return false;
    const auto& children = node->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (HitNode(it->get(), position, hit)) return true;
    // The node itself comes after its children, which are drawn on top of it.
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
        // HitNode tests the groups from the layer downwards, so only those above it are left to
        // ask about here.
        if (!CanvasGroup::BlocksRaycastsAt(layer->Parent() ? layer->Parent() : layer)) continue;
        Node* hit = nullptr;
        if (HitNode(layer, position, hit)) return hit;
    }
    return nullptr;
}

bool EventSystem::IsReachable(const Node* node) const {
    if (!node || !node->ActiveInHierarchy()) return false;
    Node* hit = Raycast(node->LocalToWorld().Apply(node->LocalRect().Center()));
    // A hit on an ancestor counts as well, as when the node has no raycast target of its own and
    // the panel around it catches the pointer.
    return hit && (hit == node || hit->IsDescendantOf(node) || node->IsDescendantOf(hit));
}

void EventSystem::PointerDown(Vec2 position) {
    // A press that arrives before the last one was released finishes that one first, so its
    // targets get their up or end-of-drag call before they are replaced.
    if (pressed_) PointerUp(lastPosition_);
    // Hover handlers run before the raycast below, so the hit is taken from the tree as they leave
    // it.
    UpdateHover(position);
    pressed_ = true;
    dragging_ = false;
    pressPosition_ = lastPosition_ = position;
    Node* hit = Raycast(position);

    // A press anywhere but on the focused field ends its editing.
    if (InputField* field = Focused()) {
        if (!hit || (hit != field->node() && !hit->IsDescendantOf(field->node()))) field->DeactivateInputField();
    }

    // The three targets can be different nodes: on a button inside a draggable list, down and
    // click go to the button and drag to the list.
    downTarget_ = MakeTarget(FindHandler(hit, HandlesDown));
    clickTarget_ = MakeTarget(FindHandler(hit, HandlesClick));
    dragTarget_ = MakeTarget(FindHandler(hit, HandlesDrag));
    if (Node* down = downTarget_.Get()) {
        PointerEvent event{.position = position, .pressPosition = position, .pointerPress = down};
        Dispatch(down, HandlesDown, [&](Component& c) { c.OnPointerDown(event); });
    }
}

void EventSystem::PointerMove(Vec2 position) {
    Vec2 delta = position - lastPosition_;
    lastPosition_ = position;
    if (!pressed_) {
        UpdateHover(position);
        return;
    }
    Node* drag = dragTarget_.Get();
    if (!drag) return;
    PointerEvent event{.position = position, .pressPosition = pressPosition_, .delta = delta, .pointerDrag = drag};
    if (!dragging_) {
        // The offset is measured from the press, not from the last move. With the default
        // threshold of 10, an offset of (6, 8) has length 10 and starts the drag, while (6, 7)
        // does not.
        if ((position - pressPosition_).Length() < dragThreshold) return;
        dragging_ = true;
        // The first delta covers the distance held back by the threshold: a press at x 100 moved
        // to 106 and then 112 begins with a delta of 12, not 6. The same event then goes to
        // OnDrag.
        event.delta = position - pressPosition_;
        Dispatch(drag, HandlesDrag, [&](Component& c) { c.OnBeginDrag(event); });
        if (!dragTarget_.Get()) return;
    }
    Dispatch(drag, HandlesDrag, [&](Component& c) { c.OnDrag(event); });
}

void EventSystem::PointerUp(Vec2 position) {
    if (!pressed_) return;
    // A release away from the last position is first handled as a move, so it can begin or advance
    // a drag. With a drag target, a jump of 20 followed by the release ends as a drag, not as a
    // click.
    if (position != lastPosition_) PointerMove(position);
    // Cleared before any handler runs, so a handler that calls PointerUp again returns at the
    // check above.
    pressed_ = false;
    PointerEvent event{.position = position, .pressPosition = pressPosition_};
    if (Node* down = downTarget_.Get()) {
        event.pointerPress = down;
        Dispatch(down, HandlesUp, [&](Component& c) { c.OnPointerUp(event); });
    }
    bool wasDragging = dragging_;
    dragging_ = false;
    if (wasDragging) {
        if (Node* drag = dragTarget_.Get()) {
            event.pointerDrag = drag;
            // The drop goes out before OnEndDrag, so the receiver acts while the dragged node has
            // not yet cleaned up. The drag target is fetched again afterwards because the drop may
            // have freed it.
            Node* under = Raycast(position);
            if (Node* drop = FindHandler(under, HandlesDrop))
                Dispatch(drop, HandlesDrop, [&](Component& c) { c.OnDrop(event); });
            if ((drag = dragTarget_.Get())) Dispatch(drag, HandlesDrag, [&](Component& c) { c.OnEndDrag(event); });
        }
    } else if (Node* click = clickTarget_.Get()) {
        Node* under = Raycast(position);
        // Handlers are compared, not the nodes hit: pressing a button's icon and releasing on its
        // label is still a click, while releasing on another button is none.
        if (FindHandler(under, HandlesClick) == click)
            Dispatch(click, HandlesClick, [&](Component& c) { c.OnPointerClick(event); });
    }
    downTarget_ = clickTarget_ = dragTarget_ = {};
}

void EventSystem::UpdateHover(Vec2 position) {
    Node* now = FindHandler(Raycast(position), HandlesHover);
    Node* before = hovered_.Get();
    if (now == before) return;
    PointerEvent event{.position = position};
    // Stored before the handlers run, so a nested call sees the new state, and hovered_.Get() can
    // tell below whether the exit handler freed `now`.
    hovered_ = MakeTarget(now);
    if (before) Dispatch(before, HandlesHover, [&](Component& c) { c.OnPointerExit(event); });
    if (now && hovered_.Get()) Dispatch(now, HandlesHover, [&](Component& c) { c.OnPointerEnter(event); });
}

void EventSystem::Scroll(Vec2 position, float amount) {
    Node* hit = Raycast(position);
    // The nearest handler takes the whole amount: an inner list that has reached its end does not
    // pass the rest to an outer one.
    if (Node* scroll = FindHandler(hit, HandlesScroll)) {
        PointerEvent event{.position = position};
        Dispatch(scroll, HandlesScroll, [&](Component& c) { c.OnScroll(event, amount); });
    }
}

void EventSystem::KeyDown(Key key, KeyModifiers modifiers) {
    // Recorded before the field acts on it, so KeyPressedThisFrame also reports keys used for
    // editing.
    keysThisFrame_.push_back(key);
    InputField* field = Focused();
    const CaretMove move = modifiers.shift ? CaretMove::Extend : CaretMove::Collapse;
    switch (key) {
        case Key::Escape:
            if (field) field->DeactivateInputField();
            // Raised even when the same press has just ended a field's editing.
            app_.onBackKey.Emit();
            break;
        case Key::Enter:
            if (field) field->Submit();
            break;
        case Key::Backspace:
            if (field) field->Backspace();
            break;
        case Key::Delete:
            if (field) field->DeleteForward();
            break;
        case Key::Left:
        case Key::Right:
            if (field) field->MoveCaret(key == Key::Left ? -1 : 1, move);
            break;
        case Key::Home:
            if (field) field->MoveCaretToStart(move);
            break;
        case Key::End:
            if (field) field->MoveCaretToEnd(move);
            break;
        case Key::Tab:
            FocusNextField(modifiers.shift);
            break;
        case Key::SelectAll:
            if (field) field->SelectAll();
            break;
        case Key::Copy:
            // A password's selection reads as empty text, which CopyToClipboard ignores, so the
            // earlier clipboard contents stay.
            if (field && field->HasSelection()) CopyToClipboard(field->SelectedText());
            break;
        case Key::Cut:
            if (field && field->HasSelection() && field->IsInteractable()) {
                // Taken before CutSelection, which runs the field's listeners; after that the
                // field is no longer needed.
                std::string cut = field->SelectedText();
                field->CutSelection();
                CopyToClipboard(cut);
            }
            break;
        case Key::Paste:
            if (field) field->Paste(ClipboardText());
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
    // Read between press and release because PointerUp clears it. Null is returned both when
    // nothing could take the click and when the node was freed meanwhile.
    Node* clicked = clickTarget_.Get();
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
    // Worked out once, before the press, since the node may follow the pointer during the drag.
    Vec2 from = node->LocalToWorld().Apply(node->LocalRect().Center());
    PointerDown(from);
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) PointerMove(Lerp(from, to, static_cast<float>(i) / steps));
    PointerUp(to);
}

std::vector<InputField*> EventSystem::TabOrder() const {
    struct Place {
        InputField* field;
        Vec2 centre;
        float height;
    };
    std::vector<Place> places;
    for (Node* layer : app_.Layers()) {
        if (!layer->ActiveInHierarchy()) continue;
        std::vector<InputField*> fields;
        layer->GetComponentsInChildren<InputField>(fields);
        for (InputField* field : fields) {
            Node* node = field->node();
            if (!field->IsInteractable() || !IsReachable(node)) continue;
            Rect rect = node->LocalRect();
            Affine m = node->LocalToWorld();
            Vec2 centre = m.Apply(rect.Center());
            // Measured after the node's transform, so a field 40 high drawn at scale 0.5 counts as
            // 20.
            float height = std::abs(m.Apply({0, rect.y + rect.height}).y - m.Apply({0, rect.y}).y);
            places.push_back({field, centre, height});
        }
    }
    // Rows first (y grows upwards on the canvas), then left to right; fields whose centres are within half a
    // field's height of each other share a row.
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        float tolerance = std::min(a.height, b.height) / 2;
        if (std::abs(a.centre.y - b.centre.y) > tolerance) return a.centre.y > b.centre.y;
        return a.centre.x < b.centre.x;
    });
    std::vector<InputField*> order;
    // A repeated field would trap FocusNextField, which finds the first copy: in A, B, A, C it
    // would swing between A and B and not come to C.
    for (const Place& place : places)
        if (std::find(order.begin(), order.end(), place.field) == order.end()) order.push_back(place.field);
    return order;
}

bool EventSystem::FocusNextField(bool backwards) {
    std::vector<InputField*> order = TabOrder();
    if (order.empty()) return false;
    InputField* current = Focused();
    auto at = std::find(order.begin(), order.end(), current);
    size_t next = 0;
    // Also the case when the focused field is itself not in the order, for instance because it is
    // now covered.
    if (at == order.end()) {
        next = backwards ? order.size() - 1 : 0;
    } else {
        size_t index = static_cast<size_t>(at - order.begin());
        // The size is added before subtracting because the index is unsigned: going back from 0
        // among 3 fields gives (0 + 3 - 1) % 3 = 2.
        next = backwards ? (index + order.size() - 1) % order.size() : (index + 1) % order.size();
    }
    InputField* target = order[next];
    // With a single field, Tab comes back to it; returning here spares it an end-of-edit signal
    // and keeps its caret.
    if (target == current) return true;
    if (current) current->DeactivateInputField();
    target->ActivateInputField();
    target->SelectAll();  // a field reached by Tab has its text selected, so typing replaces it
    // Asked of the field because ActivateInputField does nothing if the field has stopped being
    // interactable.
    return target->IsFocused();
}

void EventSystem::SetClipboard(Clipboard clipboard) {
    clipboard_ = std::move(clipboard);
}

void EventSystem::CopyToClipboard(const std::string& text) {
    // Empty text leaves the previous contents in place.
    if (text.empty()) return;
    if (clipboard_.set)
        clipboard_.set(text);
    else
        ownClipboard_ = text;
}

std::string EventSystem::ClipboardText() const {
    return clipboard_.get ? clipboard_.get() : ownClipboard_;
}

void EventSystem::SetFocus(InputField* field) {
    InputField* current = Focused();
    if (current == field) return;
    // The new field is entered before the old one is deactivated: the old one then calls
    // ClearFocus, which no longer finds it focused and leaves the new entry alone.
    focusedField_ = field;
    focusedLife_ = field && field->node() ? field->node()->LifeToken() : std::weak_ptr<void>{};
    if (current) current->DeactivateInputField();
}

void EventSystem::ClearFocus(InputField* field) {
    if (Focused() == field) {
        focusedField_ = nullptr;
        focusedLife_.reset();
    }
}

InputField* EventSystem::Focused() const {
    // The token is that of the field's node, so the stored pointer is not given out once the node
    // is gone.
    return focusedLife_.expired() ? nullptr : focusedField_;
}

}  // namespace zt
