/*
 * Lays out the reaction button with its cool-down ring, a hidden picker over a dimming layer, and
 * a separate layer on which received reactions are played. A press on a picture passes its index
 * to the sender given to `Build`, closes the picker and restarts the cool-down; nothing is drawn
 * at a seat on that path. Drawing starts in `Receive`, which asks the locator for the seat and
 * animates a node of its own for the reaction. `Build` has to run before the other methods,
 * because they use the nodes it creates without checking them.
 */
#include "ludo/EmojiReactionManager.h"

#include <string>

#include "ludo/LudoArt.h"
#include "ludo/TableLayout.h"
#include "platform/art/ShapeArt.h"
#include "platform/art/Theme.h"
#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Node.h"
#include "platform/engine/Tween.h"

namespace zt::ludo {

using L = TableLayout;

void EmojiReactionManager::Build(Node* overlayParent, Sender send, SeatLocator locate) {
    send_ = std::move(send);
    locate_ = std::move(locate);
    Node* root = node();
    root->sizeDelta = {L::kReactionButton, L::kReactionButton};
    root->AddComponent<Image>(LudoArt::Reaction(0));
    emojiButton_ = root->AddComponent<Button>();
    connections_ += emojiButton_->onClick.Connect([this] { OpenDrawer(); });
    Node* ring = root->CreateChild("CoolDown");
    ring->sizeDelta = {L::kReactionCoolDownRing, L::kReactionCoolDownRing};
    timerImage_ = ring->AddComponent<Image>(ShapeArt::Ring(256, 0.16f), Theme::Colors::TextMutedOnDark);
    timerImage_->type = ImageType::Filled;
    timerImage_->raycastTarget = false;
    ring->SetActive(false);

    showLayer_ = overlayParent->CreateChild("ReactionShows");
    showLayer_->Stretch();

    blocker_ = overlayParent->CreateChild("ReactionBlocker");
    blocker_->Stretch();
    // Black at alpha 0: the layer starts invisible, and the fades in `OpenDrawer` and
    // `CloseDrawer` move only its alpha, between 0 and 0.5.
    blockerImage_ = blocker_->AddComponent<Image>(Color::Black().WithAlpha(0));
    Button* blockerButton = blocker_->AddComponent<Button>();
    blockerButton->tint = false;
    connections_ += blockerButton->onClick.Connect([this] { CloseDrawer(); });
    blocker_->SetActive(false);

    drawer_ = overlayParent->CreateChild("ReactionDrawer");
    drawer_->anchorMin = drawer_->anchorMax = {0.5f, 0.0f};
    drawer_->sizeDelta = {LudoArt::kReactionCount * L::kReactionStep + L::kReactionDrawerPadding,
                          L::kReactionDrawerHeight};
    closedDrawerPosition_ = L::kReactionDrawerClosed;
    drawer_->anchoredPosition = closedDrawerPosition_;
    Image* panel = drawer_->AddComponent<Image>(ShapeArt::RoundedRect(30), Theme::Colors::Surface);
    panel->type = ImageType::Sliced;
    for (int i = 0; i < LudoArt::kReactionCount; ++i) {
        Node* item = drawer_->CreateChild("Reaction" + std::to_string(i));
        item->sizeDelta = {L::kReactionItem, L::kReactionItem};
        // Centres the row on the drawer: with five reactions the offsets would run from -2 to +2
        // steps, with four from -1.5 to +1.5.
        item->anchoredPosition = {(i - (LudoArt::kReactionCount - 1) / 2.0f) * L::kReactionStep, 0};
        item->AddComponent<Image>(LudoArt::Reaction(i));
        Button* button = item->AddComponent<Button>();
        connections_ += button->onClick.Connect([this, i] { ReactionClicked(i); });
    }
    drawer_->SetActive(false);
}

void EmojiReactionManager::Initialize() {
    node()->SetActive(true);
    // `CloseDrawer` slides the drawer away but does not deactivate it, so from here on it stays
    // active and waits at its closed position.
    drawer_->SetActive(true);
    CloseDrawer();
    node()->StopRoutine(coolDown_);
    coolDown_ = node()->StartRoutine(CoolDown());
}

void EmojiReactionManager::OpenDrawer() {
    TweenManager& tweens = App::Current()->Tweens();
    open_ = true;
    drawer_->SetActive(true);
    // The drawer must lie above the blocker, or a press on a picture would land on the dimming
    // layer and close the picker.
    drawer_->SetAsLastSibling();
    tweens.MoveAnchored(drawer_, L::kReactionDrawerOpen, 0.1f);
    blocker_->SetActive(true);
    tweens.Fade(blockerImage_, 0.5f, 0.1f);
}

void EmojiReactionManager::CloseDrawer() {
    TweenManager& tweens = App::Current()->Tweens();
    open_ = false;
    tweens.MoveAnchored(drawer_, closedDrawerPosition_, 0.1f);
    // The blocker is switched off only when its fade has ended, so the dimming is seen to go. The
    // callback captures the node alone and needs nothing from this component.
    Node* blocker = blocker_;
    tweens.Fade(blockerImage_, 0.0f, 0.1f).OnComplete([blocker] { blocker->SetActive(false); });
}

void EmojiReactionManager::ReactionClicked(int index) {
    if (send_) send_(index);
    CloseDrawer();
    // Stopping the old routine first leaves a single loop writing the ring and the button; an
    // older one would enable the button too early.
    node()->StopRoutine(coolDown_);
    coolDown_ = node()->StartRoutine(CoolDown());
}

// Fills the ring in steps of 0.1 s; with `timer` at 5 it is half full after about 2.5 s. A `timer`
// of zero or less skips the loop, so the division by it is not reached and the button is enabled
// again at once.
Task<void> EmojiReactionManager::CoolDown() {
    timerImage_->node()->SetActive(true);
    emojiButton_->SetInteractable(false);
    double elapsed = 0;
    while (elapsed < timer) {
        timerImage_->fillAmount = static_cast<float>(elapsed / timer);
        co_await Wait(0.1);
        elapsed += 0.1;
    }
    timerImage_->fillAmount = 1;
    timerImage_->node()->SetActive(false);
    emojiButton_->SetInteractable(true);
}

// All checks come before the first node is created, so an ignored reaction leaves nothing behind
// on the show layer.
bool EmojiReactionManager::Receive(const std::string& playerId, int value) {
    if (value < 0 || value >= LudoArt::kReactionCount || !locate_) return false;
    const std::optional<Vec2> at = locate_(playerId);
    if (!at) return false;
    TweenManager& tweens = App::Current()->Tweens();
    Node* show = showLayer_->CreateChild("Reaction");
    show->anchorMin = show->anchorMax = {0, 0};
    show->sizeDelta = {L::kReactionShown, L::kReactionShown};
    show->anchoredPosition = *at;
    show->localScale = {0.2f, 0.2f, 1};
    Image* image = show->AddComponent<Image>(LudoArt::Reaction(value));
    // The picture floats over the table and must not catch presses meant for what lies below it.
    image->raycastTarget = false;
    tweens.Scale(show, 1.2f, 0.3f).SetEase(Ease::OutBack);
    tweens.MoveAnchored(show, *at + Vec2{0, L::kReactionRise}, 1.5f).SetEase(Ease::OutSine);
    // The times fit together: the rise ends at 1.5 s, the fade runs from 1.2 s to 1.7 s, and the
    // node is destroyed at 1.8 s, when the picture is already invisible. A longer animation needs
    // a later destroy.
    tweens.Fade(image, 0.0f, 0.5f).SetDelay(1.2f);
    tweens.Delay(show, 1.8f).OnComplete([show] { show->Destroy(); });
    return true;
}

}  // namespace zt::ludo
