/*
 * Builds the sheet once, hidden, and then shows and hides it. Build stores the callback and
 * connects the buttons; Show slides the sheet in and sets showing_, and either answer clears it. A
 * press on the dimmed area counts as "No".
 */
#include "ludo/QuitConfirmation.h"

#include "platform/art/ShapeArt.h"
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
    blocker_ = root->CreateChild("Blocker");
    blocker_->Stretch();
    blockerImage_ = blocker_->AddComponent<Image>(Color(0, 0, 0, 0));
    Button* blockerButton = blocker_->AddComponent<Button>();
    blockerButton->tint = false;
    connections_ += blockerButton->onClick.Connect([this] { onNoPressed(); });

    drawerRect_ = root->CreateChild("DrawerRect");
    drawerRect_->anchorMin = drawerRect_->anchorMax = {0.5f, 0.0f};
    drawerRect_->pivot = {0.5f, 0.0f};
    drawerRect_->sizeDelta = {1080, 560};
    // The pivot is the bottom edge and the sheet is 560 high, so at y -700 its top lies 140 below
    // the root's lower edge.
    drawerRect_->anchoredPosition = closedDrawerPosition_;
    Image* panel = drawerRect_->AddComponent<Image>(ShapeArt::RoundedRect(Theme::Radius::Large), Color::White());
    panel->type = ImageType::Sliced;
    Node* text = drawerRect_->CreateChild("Message");
    text->sizeDelta = {900, 200};
    text->anchoredPosition = {0, 120};
    text->AddComponent<Label>("Do you want to leave the game?\nYou will lose the entry fee.", Theme::Fonts::Heading,
                              Theme::Colors::TextPrimary);
    yes_ = ui::MakeButton(drawerRect_, "YesButton", "Yes", {-210, -140}, {380, 120}, Theme::Colors::Danger,
                          Theme::Colors::TextOnDark);
    no_ = ui::MakeButton(drawerRect_, "NoButton", "No", {210, -140}, {380, 120}, Theme::Colors::Primary,
                         Theme::Colors::TextOnDark);
    connections_ += yes_->onClick.Connect([this] { onYesPressed(); });
    connections_ += no_->onClick.Connect([this] { onNoPressed(); });
    root->SetActive(false);
}

void QuitConfirmation::Show() {
    TweenManager& tweens = App::Current()->Tweens();
    // Starts from the closed place on each call, wherever an earlier slide left the sheet.
    drawerRect_->anchoredPosition = closedDrawerPosition_;
    node()->SetActive(true);
    node()->SetAsLastSibling();
    showing_ = true;
    tweens.MoveAnchored(drawerRect_, {0, 0}, 0.1f);
    blocker_->SetActive(true);
    tweens.Fade(blockerImage_, 0.5f, 0.1f);
}

void QuitConfirmation::onNoPressed() {
    // Ignores further presses while the sheet slides away, and a "No" after "Yes".
    if (!showing_) return;
    TweenManager& tweens = App::Current()->Tweens();
    showing_ = false;
    tweens.MoveAnchored(drawerRect_, closedDrawerPosition_, 0.1f);
    Node* root = node();
    // The root is switched off only when the fade ends; doing it at once would cut off the slide,
    // which also takes 0.1 s.
    tweens.Fade(blockerImage_, 0.0f, 0.1f).OnComplete([root] { root->SetActive(false); });
}

void QuitConfirmation::onYesPressed() {
    // The sheet is left on screen here; what follows is up to the callback, which may be empty.
    showing_ = false;
    if (onYes_) onYes_();
}

}  // namespace zt::ludo
