/*
 * Turns the Enter key into a tap on one button, checked each frame while the component updates.
 */
#include "ui/EnterKey.h"

#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Node.h"
#include "ui/nav/PrimaryButton.h"

namespace zt {

EnterKey* EnterKey::Attach(Node* view, Button* button) {
    auto* key = view->AddComponent<EnterKey>();
    key->button = button;
    return key;
}

EnterKey* EnterKey::Attach(Node* view, PrimaryButton* button) {
    // A null PrimaryButton becomes a null target, which Update skips.
    return Attach(view, button ? button->button : nullptr);
}

void EnterKey::Update(float) {
    App* app = App::Current();
    if (!app || !button) return;
    EventSystem& events = app->Events();
    if (!events.KeyPressedThisFrame(Key::Enter)) return;
    Node* target = button->node();
    // Tested at the moment of the press, so an Enter that arrives while the button is blocked is
    // dropped, not held for later.
    if (!target->ActiveInHierarchy() || !button->IsInteractable() || !events.IsReachable(target)) return;
    events.Tap(target);
}

}  // namespace zt
