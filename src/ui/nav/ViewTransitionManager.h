#pragma once
// ViewTransitionManager switches between a list of views by sliding the current one out sideways and the new one
// in from the other side: moving to a later view slides left, to an earlier one right. It is the common part of
// the tab manager (tab pages) and the modal manager (the login steps), which differ only in timing, easing and
// how the views are laid out at first. A plain object owned by the screen that uses it; it must outlive nothing:
// tweens it started check that it still exists before they call back. Main thread only.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/Tween.h"
#include "ui/nav/AnimatedView.h"

namespace zt {

class ViewTransitionManager {
  public:
    virtual ~ViewTransitionManager() = default;
    ViewTransitionManager(const ViewTransitionManager&) = delete;
    ViewTransitionManager& operator=(const ViewTransitionManager&) = delete;

    // Starts the slide to the first view named `viewName` (case ignored). Nothing moves for an unknown name or the
    // current view. Set onComplete on the returned manager right after the call; it runs once, when the arriving
    // view has arrived, and is then cleared.
    ViewTransitionManager& MoveToView(std::string_view viewName);
    ViewTransitionManager& OnComplete(std::function<void()> callback) {
        onComplete = std::move(callback);
        return *this;
    }

    [[nodiscard]] int CurrentViewIndex() const { return currentViewIndex; }
    [[nodiscard]] const std::vector<AnimatedView>& Views() const { return views; }
    // Index of the first view named `viewName` ignoring case, or -1.
    [[nodiscard]] int IndexOf(std::string_view viewName) const;

    std::function<void()> onComplete;

  protected:
    struct Motion {
        float duration;
        Ease leaveEase;
        Ease arriveEase;
    };
    ViewTransitionManager(std::vector<AnimatedView> views, int defaultIndex, Motion motion);

    std::vector<AnimatedView> views;
    int currentViewIndex = 0;
    Motion motion_;

  private:
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace zt
