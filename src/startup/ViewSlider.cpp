/*
 * Slides full-screen nodes sideways by tweening their anchored x. The constructor parks every view
 * but the default one at the right edge, and MoveToView then animates the old and new current
 * views together. Each accepted move takes a new serial, which the tween callbacks compare so that
 * a superseded move reports no completion.
 */
#include "startup/ViewSlider.h"

#include "core/Debug.h"
#include "platform/engine/App.h"
#include "platform/engine/Node.h"
#include "platform/engine/Tween.h"

namespace zt::startup {

ViewSlider::ViewSlider(std::vector<Node*> views, int defaultIndex, float screenWidth)
    : views_(std::move(views)), current_(defaultIndex), width_(screenWidth) {
    for (int i = 0; i < static_cast<int>(views_.size()); ++i) {
        if (i == current_) {
            views_[i]->anchoredPosition.x = 0;
            views_[i]->SetActive(true);
        } else {
            views_[i]->anchoredPosition.x = width_;
            views_[i]->SetActive(false);
        }
    }
}

std::string ViewSlider::CurrentViewName() const {
    return current_ >= 0 && current_ < static_cast<int>(views_.size()) ? views_[current_]->Name() : std::string();
}

ViewSlider& ViewSlider::MoveToView(const std::string& viewName) {
    // Dropped before the lookup, so a callback left from an earlier move cannot run for this one.
    onComplete = nullptr;
    int next = -1;
    for (int i = 0; i < static_cast<int>(views_.size()); ++i)
        if (views_[i]->Name() == viewName) next = i;
    if (next < 0) {
        Debug::LogError("No view named " + viewName);
        return *this;
    }
    App* app = App::Current();
    unsigned serial = ++serial_;
    Node* leaving = views_[current_];
    Node* arriving = views_[next];
    current_ = next;
    // Moving to the view already current skips the slide-out, but the arriving tween still runs
    // and completes.
    if (leaving != arriving) {
        app->Tweens().Kill(leaving);
        app->Tweens()
            .MoveAnchored(leaving, {-width_, leaving->anchoredPosition.y}, duration)
            .SetEase(Ease::OutSine)
            .OnComplete([this, leaving, serial] {
                // After quick moves A to B to C, A's serial is old but A is not current, so it is
                // still hidden.
                if (serial == serial_ || views_[current_] != leaving) leaving->SetActive(false);
            });
        arriving->anchoredPosition.x = width_;
    }
    arriving->SetActive(true);
    app->Tweens().Kill(arriving);
    app->Tweens()
        .MoveAnchored(arriving, {0, arriving->anchoredPosition.y}, duration)
        .SetEase(Ease::InSine)
        .OnComplete([this, serial] {
            if (serial != serial_) return;
            // Moved out and cleared before the call, so the callback can start another move and
            // set its own onComplete.
            if (auto done = std::move(onComplete)) {
                onComplete = nullptr;
                done();
            }
        });
    return *this;
}

}  // namespace zt::startup
