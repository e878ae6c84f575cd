/*
 * Builds the two retry sheets and runs their cycle of slide in, wait, retry and slide out.
 * CreatePopup lays out the nodes under an inactive root, then activates it so that OnEnable plays
 * the entrance. A press swaps the button for the spinner and emits RetryPressed after a delay; the
 * listener answers with EnableRetryButton or HidePopup. Both slides are measured from
 * popupPosition, the rest position captured in Build.
 */
#include "startup/RetryPopup.h"

#include "platform/art/Theme.h"
#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/Tween.h"
#include "ui/EnterKey.h"
#include "ui/Layers.h"
#include "ui/PopoverFrame.h"
#include "ui/TurningSpinner.h"
#include "ui/Widgets.h"

namespace zt {
namespace {

constexpr float kPanelHeight = 760;

// `resource` is just the name given to the root node; the contents come from Build. The root must
// stay inactive until Build has set Popup, because OnEnable returns when Popup is null and the
// entrance would not play.
template <class T>
T* CreatePopup(Node& parent, const char* resource, const std::string& title, const std::string& message) {
    Node* root = parent.CreateChild(resource);
    root->Stretch();
    root->SetActive(false);  // first activation plays the slide-in
    root->AddComponent<Canvas>(Layers::kPopoverLayer);
    T* popup = root->AddComponent<T>();
    popup->Build(title, message, "Retry");
    root->SetActive(true);
    return popup;
}

}  // namespace

NoInternetView* NoInternetView::Create(Node& parent) {
    return CreatePopup<NoInternetView>(parent, "NoInternetPopup", "No Internet Connection",
                                       "Please check your internet connection\nand try again.");
}

PopupControls* PopupControls::Create(Node& parent) {
    return CreatePopup<PopupControls>(parent, "NoServerPopup", "Server Unavailable",
                                      "Our servers are busy or under maintenance.\nPlease try again in a while.");
}

void RetryPopup::Build(const std::string& title, const std::string& message, const std::string& retryCaption) {
    using namespace ui;
    // The sheet frame every popover uses, without its close mark: the only way on is to try again.
    PopoverFrame frame = MakeSheetFrame(node(), "Frame", title, kPanelHeight);
    frame.back->node()->SetActive(false);
    overlay = frame.backdrop;  // also swallows taps meant for the scene below
    Popup = frame.panel;
    Popup->SetName("Popup");
    MakeLabel(Popup, "Message", message, Theme::Fonts::Body, Theme::Colors::TextSecondary, {0, 90}, {900, 200});
    RetryBtn = MakeButton(Popup, "RetryButton", retryCaption, {0, -180}, {600, 140}, Theme::Colors::Primary,
                          Theme::Colors::TextOnDark);
    Spinner = MakeSpinner(Popup, "Spinner", {0, -180}, 110, Theme::Colors::Primary);
    Spinner->SetActive(false);
    click_ = RetryBtn->onClick.Connect([this] { OnRetryPressed(); });
    EnterKey::Attach(node(), RetryBtn);

    // The rest position is saved before the panel moves one canvas height down. With a height of
    // 1920 and a rest y of 0, the panel starts at -1920 and OnEnable brings it back to 0.
    popupPosition = Popup->anchoredPosition;
    float screenHeight = App::Current() ? App::Current()->CanvasSize().y : 1920;
    Popup->anchoredPosition = {popupPosition.x, popupPosition.y - screenHeight};
}

void RetryPopup::OnEnable() {
    if (shownOnce_ || !Popup) return;
    shownOnce_ = true;
    App* app = App::Current();
    app->Tweens().MoveAnchored(Popup, popupPosition, 0.5f).SetEase(Ease::OutQuad);
    app->Tweens().Color(overlay, Theme::Colors::Scrim, 0.2f);
}

void RetryPopup::OnRetryPressed() {
    // The hidden button doubles as the busy flag, so a second press during the wait is dropped.
    if (hiding_ || !RetryBtn->node()->ActiveSelf()) return;
    RetryBtn->node()->SetActive(false);
    Spinner->SetActive(true);
    Spinner->GetComponent<ui::TurningSpinner>()->SetTurning(true);
    node()->StopRoutine(spinnerRoutine);
    // The popup is passed as a parameter, not captured: parameters are stored in the coroutine
    // frame, while a lambda's captures would be gone with the temporary closure after the first
    // suspension.
    spinnerRoutine = node()->StartRoutine([](RetryPopup* self) -> Task<void> {
        co_await Wait(1.0);
        self->RetryPressed.Emit();
    }(this));
}

void RetryPopup::EnableRetryButton() {
    // Cancels a RetryPressed still waiting out its second, so a button restored early is not
    // followed by a stray emit.
    node()->StopRoutine(spinnerRoutine);
    RetryBtn->node()->SetActive(true);
    Spinner->GetComponent<ui::TurningSpinner>()->SetTurning(false);
    Spinner->SetActive(false);
}

void RetryPopup::HidePopup() {
    if (hiding_) return;
    hiding_ = true;
    App* app = App::Current();
    float screenHeight = app->CanvasSize().y;
    app->Tweens().Kill(Popup);
    app->Tweens().Kill(overlay->node());
    app->Tweens().Color(overlay, Theme::Colors::Scrim.WithAlpha(0), 0.2f);
    Node* self = node();
    // Destruction hangs on the 0.5 s slide, the longer of the two tweens, so the panel is off
    // screen before its node goes.
    app->Tweens()
        .MoveAnchored(Popup, {popupPosition.x, popupPosition.y - screenHeight}, 0.5f)
        .SetEase(Ease::InBack)
        .OnComplete([self] { self->Destroy(); });
}

}  // namespace zt
