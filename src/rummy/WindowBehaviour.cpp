/*
 * Fades a screen through its canvasGroup, with open_ as the state that makes repeated ShowWindow
 * or CloseWindow calls do nothing. Input is switched at once, while the alpha follows over
 * animTime.
 */
#include "rummy/WindowBehaviour.h"

#include "platform/engine/App.h"
#include "platform/engine/Tween.h"

namespace Rummy {

void WindowBehaviour::Awake() {
    IHUD::Awake();
    canvasGroup->alpha = 0;
    canvasGroup->blocksRaycasts = false;
    canvasGroup->interactable = false;
}

void WindowBehaviour::OnDisable() {
    // A window being deactivated closes itself.
    open_ = false;
    // Leaves the window transparent, so the next ShowWindow fades in from zero.
    canvasGroup->alpha = 0;
    canvasGroup->blocksRaycasts = false;
    canvasGroup->interactable = false;
}

void WindowBehaviour::ShowWindow() {
    if (open_) return;
    open_ = true;
    node()->SetActive(true);
    canvasGroup->blocksRaycasts = catchesInput_;
    canvasGroup->interactable = catchesInput_;
    if (zt::App* app = zt::App::Current()) {
        app->Tweens().Kill(node());
        app->Tweens().Fade(canvasGroup, 1.0F, animTime);
    }
}

void WindowBehaviour::CloseWindow() {
    if (!open_) return;
    open_ = false;
    canvasGroup->blocksRaycasts = false;
    canvasGroup->interactable = false;
    zt::App* app = zt::App::Current();
    if (app == nullptr) {
        // Without an App there is no tween to wait for, so the node goes at once.
        node()->SetActive(false);
        return;
    }
    app->Tweens().Kill(node());
    app->Tweens().Fade(canvasGroup, 0.0F, animTime).OnComplete([this] {
        // ShowWindow may have reopened the window during the fade.
        if (!open_) node()->SetActive(false);
    });
}

}  // namespace Rummy
