/*
 * Hands the views and timing to the base class, then parks every view but the current one,
 * inactive, one canvas width to the right.
 */
#include "ui/nav/ModalTransitionManager.h"

#include "platform/engine/App.h"
#include "platform/engine/Node.h"

namespace zt {

ModalTransitionManager::ModalTransitionManager(std::vector<AnimatedView> viewList, int defaultIndex)
    : ViewTransitionManager(std::move(viewList), defaultIndex, {duration, Ease::OutSine, Ease::InSine}) {
    float width = App::Current() ? App::Current()->CanvasSize().x : 1080.f;
    // Reads views, as viewList has been moved from.
    for (int i = 0; i < static_cast<int>(views.size()); ++i) {
        Node* view = views[i].rectTransform;
        if (!view || i == currentViewIndex) continue;
        view->anchoredPosition.x = width;
        view->SetActive(false);
    }
}

}  // namespace zt
