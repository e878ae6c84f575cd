/*
 * Draws one seat's panel and animates its dice, hand, timer ring and miss marks on request. Build
 * creates the child nodes once and keeps pointers to them, which the other methods use unchecked,
 * so it has to run first. A press on the dice only emits a signal; the owner answers with
 * PlayRoll, whose routine turns the dice, shows the face and then calls back. The roll's state is
 * shared through rolling_, which guards the face against a reset, and landing_, through which a
 * late value reaches the running routine.
 */
#include "ludo/PlayerSeatView.h"

#include "ludo/TableLayout.h"

#include "core/Constants.h"
#include "ludo/LudoArt.h"
#include "ludo/LudoAudio.h"
#include "platform/art/ShapeArt.h"
#include "platform/art/Theme.h"
#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "ui/Widgets.h"

namespace zt::ludo {
namespace {

using L = TableLayout;
constexpr float kPanelWidth = TableLayout::kPanelSize.x;
constexpr float kPanelHeight = TableLayout::kPanelSize.y;
constexpr float kAvatar = TableLayout::kAvatar;
constexpr float kDice = TableLayout::kDice;
// DiceController.duration: the rolling part of a roll.
constexpr float kRollDuration = 0.5f;
constexpr float kRollSettle = 0.4f;

}  // namespace

// Call once: a second call would add another set of nodes and three more entries to misses_, while
// SetMisses goes on writing to the first three. mirrored_ has to be set before BuildDice, which
// reads it to place and turn the hand.
void PlayerSeatView::Build(Color seatColor, PanelSide panelSide) {
    const bool mirrored = panelSide == PanelSide::PhotoRight;
    mirrored_ = mirrored;
    Node* root = node();
    root->sizeDelta = {kPanelWidth, kPanelHeight};
    Image* panel = ui::AddImage(root, ShapeArt::RoundedRect(28), Theme::Colors::SurfaceDark.WithAlpha(0.92f));
    panel->type = ImageType::Sliced;
    const float side = mirrored ? 1.0f : -1.0f;  // the photo's side

    Node* stripe = root->CreateChild("ColorStripe");
    stripe->sizeDelta = L::kStripeSize;
    stripe->anchoredPosition = {0, kPanelHeight / 2 - L::kStripeInset};
    ui::AddImage(stripe, ShapeArt::RoundedRect(5), seatColor)->type = ImageType::Sliced;
    BuildPlayer(seatColor, side);
    BuildDice(side);
}

// The photo on its seat-coloured backdrop, the turn timer's ring around it, the mark of a player gone, the name.
void PlayerSeatView::BuildPlayer(Color seatColor, float side) {
    Node* root = node();
    Node* avatar = root->CreateChild("Avatar");
    avatar->anchoredPosition = {side * L::kAvatarAt.x, L::kAvatarAt.y};
    avatar->sizeDelta = {kAvatar, kAvatar};
    backdrop_ = ui::AddImage(avatar, ShapeArt::Circle(256), seatColor);
    Node* photo = avatar->CreateChild("ProfilePhoto");
    photo->sizeDelta = {kAvatar - L::kPhotoInset, kAvatar - L::kPhotoInset};
    photo_ = ui::AddImage(photo, ShapeArt::Circle(256), Color::White().WithAlpha(0.9f));

    Node* ring = avatar->CreateChild("TimerRing");
    ring->sizeDelta = {kAvatar + L::kTimerRingGrowth, kAvatar + L::kTimerRingGrowth};
    timerImage_ = ui::AddImage(ring, ShapeArt::Ring(256, 0.14f), Theme::Colors::Accent);
    timerImage_->type = ImageType::Filled;
    timerImage_->fillMethod = FillMethod::Radial360;
    // The ring starts empty and hidden; ShowTimer switches it on and sets how much of it is
    // filled.
    timerImage_->fillAmount = 0;
    ring->SetActive(false);

    skull_ = avatar->CreateChild("Skull");
    skull_->sizeDelta = {kAvatar * 0.7f, kAvatar * 0.7f};
    // Starts fully transparent as well as inactive, so that ShowDisconnected can fade it in.
    ui::AddImage(skull_, LudoArt::Skull(), Color::White().WithAlpha(0));
    skull_->SetActive(false);

    Node* name = root->CreateChild("NameTag");
    name->sizeDelta = L::kNameTagSize;
    name->anchoredPosition = {side * L::kNameTag.x, L::kNameTag.y};
    nameTag_ = name->AddComponent<Label>("", 32, Color::White());
    nameTag_->autoShrink = true;
    nameTag_->wrap = false;
}

// The dice with its rolling picture, the hand pointing at it in the player's turn, the three miss marks under it.
void PlayerSeatView::BuildDice(float side) {
    Node* root = node();
    diceNode_ = root->CreateChild("Dice");
    diceNode_->sizeDelta = {kDice, kDice};
    diceNode_->anchoredPosition = {-side * L::kDiceAt.x, L::kDiceAt.y};
    diceImage_ = diceNode_->AddComponent<Image>(LudoArt::DiceFace(0));
    diceButton_ = diceNode_->AddComponent<Button>();
    // Not pressable until the owner calls SetDicePressable(true).
    diceButton_->SetInteractable(false);
    diceClick_ = diceButton_->onClick.Connect([this] { onDicePressed.Emit(); });
    rollingNode_ = diceNode_->CreateChild("DiceAnimation");
    rollingNode_->sizeDelta = {kDice, kDice};
    ui::AddImage(rollingNode_, LudoArt::DiceRolling());
    rollingNode_->SetActive(false);

    hand_ = root->CreateChild("Hand");
    hand_->sizeDelta = {L::kHandSize, L::kHandSize};
    // The hand sits on the far side of the dice from the photo. With the photo on the left the
    // dice is at x = 60 and the hand at 60 + 115 = 175; mirrored they are at -60 and -175, and the
    // hand is turned by 180 degrees to point back at the dice.
    hand_->anchoredPosition = {-side * L::kDiceAt.x + (mirrored_ ? -L::kHandOffset : L::kHandOffset), L::kDiceAt.y};
    if (mirrored_) hand_->localEulerAngles = {0, 0, 180};
    ui::AddImage(hand_, LudoArt::Hand());
    // The resting place, kept because the pointing animation moves the node away from it.
    handPos_ = hand_->anchoredPosition;
    hand_->SetActive(false);

    for (int i = 0; i < 3; ++i) {
        Node* mark = root->CreateChild("MistryIndicator" + std::to_string(i + 1));
        mark->sizeDelta = {L::kMissMark, L::kMissMark};
        // The middle mark is centred under the dice: for a dice at x = 60 the three stand at 14,
        // 60 and 106.
        mark->anchoredPosition = {-side * L::kDiceAt.x + (i - 1) * L::kMissMarkGap, L::kMissMarkY};
        misses_.push_back(ui::AddImage(mark, LudoArt::MissMark(LudoArt::Mark::Open)));
    }
}

void PlayerSeatView::SetName(const std::string& name) {
    nameTag_->text = name;
}

// A null photo is ignored and the current picture stays.
void PlayerSeatView::SetPhoto(SpritePtr photo) {
    if (photo) photo_->sprite = std::move(photo);
}

void PlayerSeatView::SetBackdrop(Color color) {
    backdrop_->color = color;
}

void PlayerSeatView::SetDicePressable(bool pressable) {
    diceButton_->SetInteractable(pressable);
}

void PlayerSeatView::ResetDice() {
    if (rolling_) return;  // the roll in progress shows its own face
    shownFace_ = 0;
    diceImage_->sprite = LudoArt::DiceFace(0);
}

// Replaces a roll still in progress, whose onFinished is then not called. landing_ is overwritten
// here, so a value passed to LandRoll before this call is lost.
void PlayerSeatView::PlayRoll(int value, std::function<void()> onFinished) {
    node()->StopRoutine(roll_);
    landing_ = value;
    roll_ = node()->StartRoutine(RollRoutine(value, std::move(onFinished)));
}

// Only stores the value; the routine picks it up at the end of the turn it is in. Passing 0 keeps
// an undecided dice turning.
void PlayerSeatView::LandRoll(int value) {
    landing_ = value;
}

// Undoes by hand what the stopped routine would have restored: the turning picture is hidden and
// the dice image, made transparent for the roll, is opaque again. rolling_ must be cleared before
// ResetDice, which does nothing while it is set.
void PlayerSeatView::AbandonRoll() {
    node()->StopRoutine(roll_);
    App::Current()->Tweens().Kill(rollingNode_);
    rollingNode_->SetActive(false);
    rolling_ = false;
    landing_ = 0;
    diceImage_->color.a = 1.0f;
    ResetDice();
}

// The face shown comes from landing_, read after the first full turn, not from the value passed
// in. Each further turn takes another 0.5 s and is finished before the value is looked at again:
// one that lands 0.6 s after the start is shown at 1.0 s and reported at 1.4 s.
Task<void> PlayerSeatView::RollRoutine(int value, std::function<void()> onFinished) {
    TweenManager& tweens = App::Current()->Tweens();
    rolling_ = true;
    tweens.Kill(rollingNode_);
    rollingNode_->SetActive(true);
    rollingNode_->localScale = {1, 1, 1};
    diceImage_->color.a = 0.0f;
    Node* rolling = rollingNode_;
    // Growing takes 0.25 s, then the sound plays and shrinking takes 0.2 s, so the picture is back
    // to normal size within the first 0.5 s turn.
    tweens.Scale(rolling, 1.3f, kRollDuration * 0.5f).OnComplete([rolling] {
        PlayEffect("Dice_Roll");
        App::Current()->Tweens().Scale(rolling, 1.0f, kRollDuration * 0.4f);
    });
    Tween turn = tweens.Rotate(rolling, {0, 0, -360}, kRollDuration);
    turn.SetEase(Ease::OutQuad);
    co_await turn;
    // A value the server draws may still be on its way: keep turning until it lands.
    while (landing_ == 0) {
        rolling->localEulerAngles = {0, 0, 0};
        co_await tweens.Rotate(rolling, {0, 0, -360}, kRollDuration);
    }
    value = landing_;
    rolling->localEulerAngles = {0, 0, 0};
    shownFace_ = value;
    diceImage_->sprite = LudoArt::DiceFace(value);
    diceImage_->color.a = 1.0f;
    rollingNode_->SetActive(false);
    co_await Wait(kRollSettle);
    // Held until after the pause so that a ResetDice in between can't wipe the face. Both this
    // flag and the button are settled before onFinished, so the callback may reset the dice or
    // make it pressable again without being overruled.
    rolling_ = false;
    diceButton_->SetInteractable(false);
    if (onFinished) onFinished();
}

void PlayerSeatView::ShowTimer(float fill) {
    timerImage_->node()->SetActive(true);
    timerImage_->fillAmount = fill;
}

void PlayerSeatView::HideTimer() {
    timerImage_->node()->SetActive(false);
}

void PlayerSeatView::ShowHand() {
    hand_->SetActive(true);
    // Ends an earlier swing and returns to the resting place first, so repeated calls neither
    // stack animations nor shift the hand. It then swings 20 units towards the dice and back until
    // HideHand stops it.
    handTween_.Kill();
    hand_->anchoredPosition = handPos_;
    const float dx = mirrored_ ? 20.0f : -20.0f;  // towards the dice
    handTween_ = App::Current()
                     ->Tweens()
                     .MoveAnchored(hand_, handPos_ + Vec2{dx, 0}, Constants::THandMovement)
                     .SetLoops(-1, LoopType::Yoyo);
}

void PlayerSeatView::HideHand() {
    handTween_.Kill();
    hand_->anchoredPosition = handPos_;
    hand_->SetActive(false);
}

// Marks fill from the right: with 1 miss only the third shows it, with 2 the second and third. 0
// clears them all, and 3 or more marks all three.
void PlayerSeatView::SetMisses(int misses) {
    for (int i = 1; i <= 3; ++i) {
        misses_[i - 1]->sprite = LudoArt::MissMark(i > 3 - misses ? LudoArt::Mark::Missed : LudoArt::Mark::Open);
    }
}

// Overwrites the name and photo, and nothing in this class hides the skull again. A roll in
// progress is not stopped here, since ResetDice leaves a rolling dice alone.
void PlayerSeatView::ShowDisconnected() {
    TweenManager& tweens = App::Current()->Tweens();
    skull_->SetActive(true);
    tweens.Fade(skull_->GetComponent<Image>(), 1.0f, 0.2f);
    nameTag_->text = "Disconnected";
    photo_->sprite = ShapeArt::Circle(256);
    tweens.Color(photo_, Color::Black(), 0.2f);
    ResetDice();
    HideHand();
    HideTimer();
    SetDicePressable(false);
}

}  // namespace zt::ludo
