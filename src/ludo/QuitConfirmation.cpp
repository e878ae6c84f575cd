/*
 * Asks the player to confirm leaving the table. Build lays the sheet out once and leaves it hidden
 * below its open position; Show slides it in, and each way of answering ends in onYesPressed or
 * onNoPressed. showing_ lets just the first answer after a Show count.
 */
#include "ludo/QuitConfirmation.h"

#include "ludo/TableLayout.h"
#include "platform/art/Theme.h"
#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/Tween.h"
#include "ui/Widgets.h"

namespace zt::ludo {

void QuitConfirmation::Build(std::function<void()> onYes) {
    onYes_ = std::move(onYes);
    Node* root = node();
    root->Stretch();
    frame_ = ui::MakeSheetFrame(root, "Sheet", "Do you want to leave the game?", kSheetHeight);
    // The whole backdrop acts as a button, so a tap beside the sheet counts as No; its tint is off
    // because Show and onNoPressed fade that image themselves.
    Button* blocker = frame_.backdrop->node()->AddComponent<Button>();
    blocker->tint = false;
    connections_ += blocker->onClick.Connect([this] { onNoPressed(); });
    connections_ += frame_.back->onClick.Connect([this] { onNoPressed(); });
    ui::MakeLabel(frame_.body, "Message", "You will lose the entry fee.", Theme::Fonts::Body,
                  Theme::Colors::TextSecondary, TableLayout::kQuitMessage, TableLayout::kQuitMessageSize);
    yes_ = ui::MakeButton(frame_.body, "YesButton", "Yes", TableLayout::kQuitYes,
                          {TableLayout::kQuitButtonWidth, Theme::Sizes::ButtonHeight}, Theme::Colors::Danger,
                          Theme::Colors::TextOnDark);
    no_ = ui::MakeButton(frame_.body, "NoButton", "No", TableLayout::kQuitNo,
                         {TableLayout::kQuitButtonWidth, Theme::Sizes::ButtonHeight}, Theme::Colors::Primary,
                         Theme::Colors::TextOnDark);
    connections_ += yes_->onClick.Connect([this] { onYesPressed(); });
    connections_ += no_->onClick.Connect([this] { onNoPressed(); });
    frame_.panel->anchoredPosition = closedDrawerPosition_;
    root->SetActive(false);
}

void QuitConfirmation::Show() {
    TweenManager& tweens = App::Current()->Tweens();
    frame_.panel->anchoredPosition = closedDrawerPosition_;
    node()->SetActive(true);
    // Moved to the end on each opening, so that siblings added since Build don't come after it.
    node()->SetAsLastSibling();
    showing_ = true;
    tweens.MoveAnchored(frame_.panel, {0, 0}, 0.1f);
    tweens.Fade(frame_.backdrop, 0.5f, 0.1f);
}

// Further taps during the 0.1 s slide are ignored, as showing_ is already false.
void QuitConfirmation::onNoPressed() {
    if (!showing_) return;
    TweenManager& tweens = App::Current()->Tweens();
    showing_ = false;
    tweens.MoveAnchored(frame_.panel, closedDrawerPosition_, 0.1f);
    Node* root = node();
    // The node is switched off only once the fade ends, or the closing animation would not be
    // seen.
    tweens.Fade(frame_.backdrop, 0.0f, 0.1f).OnComplete([root] { root->SetActive(false); });
}

// The sheet stays where it is; what follows is up to the callback, which may be empty.
void QuitConfirmation::onYesPressed() {
    if (!showing_) return;
    showing_ = false;
    if (onYes_) onYes_();
}

}  // namespace zt::ludo
