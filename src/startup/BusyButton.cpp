/*
 * Switches a button between ready and busy by showing either its caption or its spinner, and
 * passes its clicks on as its own signal. Bind comes first and ends in the ready state.
 */
#include "startup/BusyButton.h"

#include <string>

#include "platform/engine/Button.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "startup/TurningSpinner.h"

namespace zt::startup {

// The target must not be null, as it is used at once; caption and spinner may be.
void BusyButton::Bind(Button* target, Label* caption, Node* spinnerNode) {
    button = target;
    text = caption;
    spinner = spinnerNode;
    click_ = button->onClick.Connect([this] { OnButtonPressed.Emit(); });
    SetInteractable(true);
}

void BusyButton::SetInteractable(bool interactable) {
    if (button) button->SetInteractable(interactable);
    if (text) text->node()->SetActive(interactable);
    if (spinner) {
        spinner->SetActive(!interactable);
        if (auto* turning = spinner->GetComponent<TurningSpinner>()) turning->SetTurning(!interactable);
    }
}

void BusyButton::ChangeText(const std::string& caption) {
    if (text) text->text = caption;
}

bool BusyButton::Interactable() const {
    return button && button->Interactable();
}

}  // namespace zt::startup
