/*
 * Sounds a tap by one of two routes, chosen by whether a Button sits on the node. Bind connects at
 * most once, and the tap handler calls it too, in case a tap comes before Start.
 */
#include "ui/nav/ClickableBehaviour.h"

#include "platform/engine/Button.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Node.h"
#include "ui/nav/UiSound.h"

namespace zt {

void ClickableBehaviour::Start() {
    Bind();
}

void ClickableBehaviour::Bind() {
    if (bound_) return;
    bound_ = true;
    button_ = node()->GetComponent<Button>();
    // A Button raises onClick only while it is interactable.
    if (button_) click_ = button_->onClick.Connect([] { UiSound::PlayClickSound(); });
}

bool ClickableBehaviour::HandlesClick() const {
    return node() && !node()->GetComponent<Button>();
}

void ClickableBehaviour::OnPointerClick(PointerEvent&) {
    Bind();
    if (button_) return;
    // A field that is not interactable stays silent, like such a button.
    if (auto* field = node()->GetComponent<InputField>(); field && !field->IsInteractable()) return;
    UiSound::PlayClickSound();
}

}  // namespace zt
