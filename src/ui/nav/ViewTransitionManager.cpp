#include "ui/nav/ViewTransitionManager.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/Debug.h"
#include "platform/engine/App.h"
#include "platform/engine/Node.h"
#include "platform/json/JsonNode.h"

namespace zt {
namespace {

float ScreenWidth() {
    App* app = App::Current();
    return app ? app->CanvasSize().x : 1080.f;
}

// Slides only x, so a view keeps its vertical place.
Tween SlideX(Node* view, float to, float duration, Ease ease) {
    return App::Current()
        ->Tweens()
        .To(
            view, [view] { return view->anchoredPosition.x; }, [view](float x) { view->anchoredPosition.x = x; }, to,
            duration)
        .SetEase(ease);
}

}  // namespace

ViewTransitionManager::ViewTransitionManager(std::vector<AnimatedView> viewList, int defaultIndex, Motion motion)
    : views(std::move(viewList)), motion_(motion) {
    int count = static_cast<int>(views.size());
    if (count > 0 && (defaultIndex < 0 || defaultIndex >= count)) {
        Debug::LogWarning("Default view index " + std::to_string(defaultIndex) + " is outside the " +
                          std::to_string(count) + " views; the first is used");
        defaultIndex = 0;
    }
    currentViewIndex = count > 0 ? defaultIndex : -1;
    for (int i = 0; i < count; ++i)
        if (views[i].rectTransform) views[i].rectTransform->SetActive(i == currentViewIndex);
}

int ViewTransitionManager::IndexOf(std::string_view viewName) const {
    for (size_t i = 0; i < views.size(); ++i)
        if (json::EqualsIgnoringCase(views[i].ViewName, viewName)) return static_cast<int>(i);
    return -1;
}

ViewTransitionManager& ViewTransitionManager::MoveToView(std::string_view viewName) {
    int next = IndexOf(viewName);
    if (next < 0 || next == currentViewIndex || !App::Current()) return *this;
    Node* leaving = currentViewIndex >= 0 ? views[currentViewIndex].rectTransform : nullptr;
    Node* arriving = views[next].rectTransform;
    float width = ScreenWidth();
    // Moving forward the old view leaves to the left and the new one comes in from the right; back, the mirror.
    float direction = next > currentViewIndex ? 1.f : -1.f;
    currentViewIndex = next;
    TweenManager& tweens = App::Current()->Tweens();
    std::weak_ptr<int> alive = life_;

    if (leaving && leaving != arriving) {
        // A view that was still arriving stops where it is and leaves from there.
        tweens.Kill(leaving);
        SlideX(leaving, -direction * width, motion_.duration, motion_.leaveEase).OnComplete([leaving] {
            leaving->anchoredPosition.x = 0;
            leaving->SetActive(false);
        });
    }
    if (arriving) {
        // A view that was still leaving (quick back and forth) comes back from the far side instead.
        tweens.Kill(arriving);
        arriving->anchoredPosition.x = direction * width;
        arriving->SetActive(true);
        SlideX(arriving, 0, motion_.duration, motion_.arriveEase).OnComplete([this, alive] {
            if (alive.expired()) return;
            auto callback = std::move(onComplete);
            onComplete = nullptr;
            if (callback) callback();
        });
    }
    return *this;
}

}  // namespace zt
