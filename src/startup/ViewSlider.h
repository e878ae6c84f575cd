#pragma once
// ViewSlider switches between named full-screen views of one scene: the current view slides out to the left
// while the next slides in from the right over 0.5 s (leaving eases out-sine, arriving in-sine); the views not
// shown are placed off screen to the right and deactivated. The completion callback set right after MoveToView
// runs once the arriving view has arrived. A plain object owned by the scene's controller; main thread only.
#include <functional>
#include <string>
#include <vector>

namespace zt {
class Node;
}

namespace zt::startup {

class ViewSlider {
  public:
    ViewSlider() = default;
    ViewSlider(std::vector<Node*> views, int defaultIndex, float screenWidth);

    // Starts the move to the view named `viewName`; unknown names are logged and ignored.
    ViewSlider& MoveToView(const std::string& viewName);
    [[nodiscard]] int currentViewIndex() const { return current_; }
    [[nodiscard]] std::string CurrentViewName() const;

    std::function<void()> onComplete;
    float duration = 0.5f;

  private:
    std::vector<Node*> views_;
    int current_ = 0;
    float width_ = 1080;
    unsigned serial_ = 0;  // a newer move supersedes the completion of an older one
};

}  // namespace zt::startup
