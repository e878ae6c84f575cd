/*
 * Scales a button under the pointer relative to a pose recorded when a countdown in Update runs
 * out. Until then inited is false, and hover, release and re-enabling change nothing. Once the
 * pose is recorded Update switches itself off, and ResetButtonState starts the countdown again.
 */
#include "ui/nav/ButtonAnimation.h"

#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/Node.h"
#include "platform/engine/Tween.h"

namespace zt {

void ButtonAnimation::Awake() {
    SetUpdateEnabled(true);
}

void ButtonAnimation::Update(float deltaTime) {
    if (inited) return;
    resetTimer -= deltaTime;
    if (resetTimer > 0) return;
    if (!button) button = node()->GetComponent<Button>();
    defaultPos = node()->anchoredPosition;
    defaultScale = node()->localScale;
    inited = true;
    SetUpdateEnabled(false);
}

bool ButtonAnimation::Reacts() const {
    // A node without a Button reacts too; only a Button that is present can veto the effect.
    return inited && !lockRaycast && (!button || button->IsInteractable());
}

bool ButtonAnimation::HasButtonBeside() const {
    return node() && node()->GetComponent<Button>() != nullptr;
}

void ButtonAnimation::OnEnable() {
    if (inited) ResetBtnPos();
}

void ButtonAnimation::OnPointerEnter(PointerEvent&) {
    if (!Reacts()) return;
    App* app = App::Current();
    // The running tween is ended first, so that two never drive the same scale.
    app->Tweens().Kill(node());
    // Scales from the recorded size, not the current one, so repeated entries stay at 1.1 and do
    // not build up to 1.21.
    app->Tweens().Scale(node(), defaultScale * kHoverScale, kHoverDuration);
}

void ButtonAnimation::OnPointerExit(PointerEvent&) {
    if (!Reacts()) return;
    App* app = App::Current();
    app->Tweens().Kill(node());
    app->Tweens().Scale(node(), defaultScale, kHoverDuration);
}

void ButtonAnimation::OnPointerDown(PointerEvent&) {}

void ButtonAnimation::OnPointerUp(PointerEvent&) {
    if (Reacts()) ResetBtnPos();
}

void ButtonAnimation::ResetBtnPos() {
    if (!inited) return;
    if (App* app = App::Current()) app->Tweens().Kill(node());
    node()->anchoredPosition = defaultPos;
    node()->localScale = defaultScale;
}

void ButtonAnimation::LockRaycasts() {
    lockRaycast = true;
}

void ButtonAnimation::ResetButtonState() {
    inited = false;
    resetTimer = kSettleSeconds;
    SetUpdateEnabled(true);
}

}  // namespace zt
