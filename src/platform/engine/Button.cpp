/*
 * Turns pointer events into onClick and keeps the target image's tint in step with the pressed and
 * disabled states. Pointer down and up only change pressed_ and the tint, while a click goes
 * through Press, which checks interactability again before emitting.
 */
#include "platform/engine/Button.h"

#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/Node.h"

namespace zt {

void Button::Awake() {
    if (!targetGraphic) targetGraphic = node()->GetComponent<Image>();
}

bool Button::IsInteractable() const {
    return interactable_ && ActiveAndEnabled() && CanvasGroup::InteractableAt(node());
}

void Button::SetInteractable(bool interactable) {
    if (interactable_ == interactable) return;
    interactable_ = interactable;
    // Dropping the press here makes a later pointer up do nothing and lets re-enabling restore the
    // normal colour.
    if (!interactable_) pressed_ = false;
    ApplyTint();
}

void Button::ApplyTint() {
    if (!tint || !targetGraphic) return;
    bool normal = interactable_ && !pressed_;
    if (normal) {
        // Back to the colour the image had before it was tinted, so colours set by screens are kept.
        if (tinted_) targetGraphic->color = baseColor_;
        tinted_ = false;
        return;
    }
    // Saved only on the first tint, so going from pressed to disabled multiplies the original
    // colour, not an already tinted one.
    if (!tinted_) baseColor_ = targetGraphic->color;
    tinted_ = true;
    Color factor = !interactable_ ? disabledColor : pressedColor;
    targetGraphic->color = {baseColor_.r * factor.r, baseColor_.g * factor.g, baseColor_.b * factor.b,
                            baseColor_.a * factor.a};
}

void Button::OnPointerDown(PointerEvent&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTint();
}

void Button::OnPointerUp(PointerEvent&) {
    // Interactability is not checked here, so a press still loses its tint if a group was disabled
    // meanwhile.
    if (!pressed_) return;
    pressed_ = false;
    ApplyTint();
}

void Button::OnPointerClick(PointerEvent&) {
    Press();
}

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Emit();
}

}  // namespace zt
