/*
 * Works out target positions and scales from the canvas size or the parent, then hands the motion
 * to the current App's tweens. The calls that return a Tween give back an empty one when the node
 * or the App is missing, and a completion callback is then not run.
 */
#include "core/RectTransformExtensions.h"

#include "platform/engine/App.h"
#include "platform/engine/Node.h"

namespace zt {

void RectTransformExtensions::MoveOutOfScreen(Node* rectTransform, Direction direction, bool Animate,
                                              std::function<void()> onComplete) {
    if (!rectTransform) return;
    App* app = App::Current();
    // Without an App the element still has to leave the screen, so a 1080 x 1920 canvas is
    // assumed.
    Vec2 screen = app ? app->CanvasSize() : Vec2{1080, 1920};
    Vec2 target;
    // Targets are absolute anchored positions, with y growing upwards: on a 1080 x 1920 canvas Top
    // is (0, 1920) and Left is (-1080, 0). The other axis is reset to 0, whatever it was before.
    switch (direction) {
        case Direction::Top:
            target = {0, screen.y};
            break;
        case Direction::Bottom:
            target = {0, -screen.y};
            break;
        case Direction::Left:
            target = {-screen.x, 0};
            break;
        case Direction::Right:
            target = {screen.x, 0};
            break;
    }
    // A missing App also takes the immediate path, since there is nothing to run a tween on.
    if (!Animate || !app) {
        rectTransform->anchoredPosition = target;
        return;
    }
    MoveToPosition(rectTransform, target, Ease::OutBack, 0.5f, std::move(onComplete));
}

Tween RectTransformExtensions::MoveToPosition(Node* rectTransform, Vec2 position, Ease ease, float duration,
                                              std::function<void()> onComplete) {
    App* app = App::Current();
    if (!rectTransform || !app) return {};
    Tween tween = app->Tweens().MoveAnchored(rectTransform, position, duration).SetEase(ease);
    if (onComplete) tween.OnComplete(std::move(onComplete));
    return tween;
}

Tween RectTransformExtensions::AnimateToBottom(Node* rectTransform) {
    App* app = App::Current();
    if (!rectTransform || !app) return {};
    float target = -app->CanvasSize().y;
    // Tweening y through a getter and setter leaves x free, unlike MoveAnchored, which is given
    // both coordinates.
    return app->Tweens()
        .To(
            rectTransform, [rectTransform] { return rectTransform->anchoredPosition.y; },
            [rectTransform](float y) { rectTransform->anchoredPosition.y = y; }, target, 0.5f)
        .SetEase(Ease::InBack);
}

Tween AnimationExtension::AnimateParentScale(Node* t, float scaleFactor) {
    App* app = App::Current();
    if (!t || !app) return {};
    // The parent's scale is read once, when the call is made; a node without a parent uses 1. A
    // parent at 0.5 and a factor of 1.2 give a target of 0.6.
    Vec3 parent = t->Parent() ? t->Parent()->localScale : Vec3{1, 1, 1};
    return app->Tweens().Scale(t, parent * scaleFactor, 0.25f);
}

}  // namespace zt
