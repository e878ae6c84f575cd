#pragma once
// RetryPopup is the sheet that waits for the user to try again: the popovers' sheet frame (a dimming overlay and a
// panel that slides in from the bottom) with a title, a message and a retry button, which Enter presses too. A press
// hides the button behind a turning spinner and raises RetryPressed one second later, once; the owner then either
// enables the button again or hides the popup, which destroys itself 0.6 s later. NoInternetView and PopupControls are
// its two kinds. Created and owned (through its node) by the start-up sequence; main thread only.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"

namespace zt {

class Button;
class Image;
class Node;

class RetryPopup : public Component {
  public:
    // Builds the popup's nodes under `node()`: title, message and the retry button caption.
    void Build(const std::string& title, const std::string& message, const std::string& retryCaption);

    void OnEnable() override;
    void OnRetryPressed();
    void EnableRetryButton();
    void HidePopup();

    Button* RetryBtn = nullptr;
    Node* Spinner = nullptr;
    Image* overlay = nullptr;
    Node* Popup = nullptr;
    Vec2 popupPosition{0, 0};
    RoutineHandle spinnerRoutine;
    Signal<> RetryPressed;

  private:
    bool shownOnce_ = false;
    bool hiding_ = false;
    Connection click_;
};

// Shown when the internet probe fails.
class NoInternetView : public RetryPopup {
  public:
    // Creates the popup from its resource ("NoInternetPopup") under `parent`.
    static NoInternetView* Create(Node& parent);
};

// Shown when the server is unreachable or in maintenance.
class PopupControls : public RetryPopup {
  public:
    // Creates the popup from its resource ("NoServerPopup") under `parent`.
    static PopupControls* Create(Node& parent);
};

}  // namespace zt
