#pragma once
// PopoverView is the base of every secondary screen of the main menu: a screen that exists in the scene from the
// start, hidden, and that PopoverViewController opens over the tab pages, stacks and closes. A popover overrides
// the Show form it takes (Show() or Show(args); the other form stays the empty base one), Hide (slide out, then
// deactivate) and OnFocus (it is the visible one again after the popover above it closed).
//
// The two presentation styles are done here so every popover moves alike: a page enters from the left, a sheet
// rises from the bottom over a backdrop that dims to 0.8; both slide in in 0.2 s (out-quad) and out in 0.5 s
// (out-back). `panel` is the rectangle that slides (the popover's own node unless set; a sheet's panel is a child,
// so its backdrop stays put). Owned by its node in the main-menu scene. Main thread only.
#include <functional>

#include "core/Extentions.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Tween.h"

namespace zt {

class Image;
class Node;

enum class PopoverStyle {
    Page,             // in from the left, out to the left
    Sheet,            // up from the bottom over the dimming backdrop, out downwards
    LeftInBottomOut,  // in from the left, out downwards
};

class PopoverView : public Component {
  public:
    static constexpr float kShowDuration = 0.2f;
    static constexpr float kHideDuration = 0.5f;
    static constexpr float kBackdropAlpha = 0.8f;

    virtual void Show() {}
    virtual void Show(const ArgumentList& args) { (void)args; }
    virtual void Hide() = 0;
    virtual void OnFocus(bool dataUpdated) = 0;
    // Whether the back key may close this popover now (a popover holding a paid match refuses).
    [[nodiscard]] virtual bool AllowsGoingBack() const { return true; }

    // The scene's start: the backdrop clears and the popover is put away, inactive.
    void PrepareForScene();
    [[nodiscard]] Node* Panel() const;
    // Where the panel waits before it slides in, and where it goes when it hides.
    [[nodiscard]] Vec2 ShowFromPosition() const;
    [[nodiscard]] Vec2 HideToPosition() const;

    PopoverStyle style = PopoverStyle::Page;
    Node* panel = nullptr;
    Image* backdrop = nullptr;
    // What ui::Present connected for the frame this view was built in (its back arrow or close mark, its backdrop).
    ConnectionBag frameConnections;

  protected:
    // The panel's slide in or out, while it runs (a flow can co_await it).
    [[nodiscard]] Tween Slide() const { return slide_; }

    // Show steps 3 to 5: at the off-screen position at once, active, slide to (0, 0), dim the backdrop.
    void SlideIn();
    // Slides out from where the panel is; at the end the popover is deactivated and then `onHidden` runs (inputs
    // and scroll positions are reset there).
    void SlideOut(std::function<void()> onHidden = nullptr);

    // First-show set-up done (subscriptions, first fill).
    bool isLoaded = false;

  private:
    Tween slide_;
};

}  // namespace zt
