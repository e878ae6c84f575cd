/*
 * Holds form behaviour used by several screens: an edit hides the error line, the keyboard goes
 * through the same event system as a tap, and the two ways of closing an alert share one action.
 */
#include "screens/FormAlerts.h"

#include <memory>

#include "core/SceneComponents.h"
#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Node.h"
#include "platform/engine/Signal.h"
#include "ui/AlertSlider.h"
#include "ui/nav/PrimaryButton.h"

namespace zt::screens {

void ClearErrorOnEdit(AdvancedInputField* field, ConnectionBag& wiring) {
    if (!field) return;
    wiring += field->OnValueChanged.Connect([field](const std::string&) { field->HideError(); });
}

void PressFromKeyboard(PrimaryButton* button) {
    App* app = App::Current();
    if (!app || !button || !button->button) return;
    Node* target = button->button->node();
    if (!target->ActiveInHierarchy() || !button->button->IsInteractable() || !app->Events().IsReachable(target)) return;
    app->Events().Tap(target);
}

AlertSlider* Notify(const std::string& message, std::function<void()> onClose, Connection& keep) {
    AlertSlider* alert = AlertSlider::Instance()->Show(message, "OK", "");
    // Each handler gets its own copy of `run`, but the shared pointer leads both to one function,
    // so whichever fires first empties it for the other.
    auto once = std::make_shared<std::function<void()>>(std::move(onClose));
    auto run = [once] {
        if (!*once) return;
        // Emptied before the call, so a close triggered from inside the action finds nothing left
        // to run.
        auto action = std::move(*once);
        *once = nullptr;
        action();
    };
    alert->OnPrimaryAction(run);
    keep = alert->backdropButton->onClick.Connect(run);
    return alert;
}

}  // namespace zt::screens
