/*
 * Slides a popover's panel between an off-screen position and (0, 0), with the style picking the
 * edge at each end. SlideIn and SlideOut first kill the tweens on the panel and the backdrop, so
 * the latest call wins. The node stays active through a slide out and is deactivated when it
 * completes.
 */
#include "ui/nav/PopoverView.h"

#include "core/RectTransformExtensions.h"
#include "platform/engine/App.h"
#include "platform/engine/Image.h"
#include "platform/engine/Node.h"

namespace zt {
namespace {

Vec2 Screen() {
    App* app = App::Current();
    return app ? app->CanvasSize() : Vec2{1080, 1920};
}

}  // namespace

Node* PopoverView::Panel() const {
    return panel ? panel : node();
}

Vec2 PopoverView::ShowFromPosition() const {
    Vec2 screen = Screen();
    return style == PopoverStyle::Sheet ? Vec2{0, -screen.y} : Vec2{-screen.x, 0};
}

// On a 1080 by 1920 canvas LeftInBottomOut enters from (-1080, 0) but leaves to (0, -1920).
Vec2 PopoverView::HideToPosition() const {
    Vec2 screen = Screen();
    return style == PopoverStyle::Page ? Vec2{-screen.x, 0} : Vec2{0, -screen.y};
}

void PopoverView::PrepareForScene() {
    if (backdrop) backdrop->color = Color::Black().WithAlpha(0);
    node()->SetActive(false);
}

void PopoverView::SlideIn() {
    App* app = App::Current();
    Node* moving = Panel();
    // A popover shown again while it is still closing must not be deactivated by the old slide's end.
    if (app) app->Tweens().Kill(moving);
    moving->anchoredPosition = ShowFromPosition();
    if (backdrop) {
        if (app) app->Tweens().Kill(backdrop->node());
        backdrop->color = Color::Black().WithAlpha(0);
    }
    // Activated only after the panel and backdrop are reset, so neither appears in its old state.
    node()->SetActive(true);
    if (!app) return;
    slide_ = RectTransformExtensions::MoveToPosition(moving, {0, 0}, Ease::OutQuad, kShowDuration);
    if (backdrop) app->Tweens().Fade(backdrop, kBackdropAlpha, kShowDuration);
}

void PopoverView::SlideOut(std::function<void()> onHidden) {
    App* app = App::Current();
    Node* moving = Panel();
    Node* self = node();
    // Without an App no tween can run, so the end state is applied at once, in the same order.
    if (!app) {
        moving->anchoredPosition = HideToPosition();
        self->SetActive(false);
        if (onHidden) onHidden();
        return;
    }
    app->Tweens().Kill(moving);
    if (backdrop) {
        app->Tweens().Kill(backdrop->node());
        app->Tweens().Fade(backdrop, 0, kHideDuration);
    }
    // A SlideIn during this slide kills it, and onHidden then does not run.
    slide_ = RectTransformExtensions::MoveToPosition(moving, HideToPosition(), Ease::OutBack, kHideDuration,
                                                     [self, onHidden = std::move(onHidden)] {
                                                         self->SetActive(false);
                                                         if (onHidden) onHidden();
                                                     });
}

}  // namespace zt
