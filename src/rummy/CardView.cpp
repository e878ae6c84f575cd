/*
 * Composes the card's transform from separate parts (base position, pose scale, zoom, drag, shake
 * and lift) that tweens change one at a time, each step rebuilding the whole through
 * ApplyTransform. Update repaints face, tint, stripe and shadow every frame from the bound Card,
 * so a change of its state shows without a notification. MoveCard, StopAnimations and the start of
 * a drag each kill the node's tweens and raise moveId_, which lets late callbacks see that they
 * are stale. While moving_ is set the flip decides the facing shown; otherwise the Card does. Taps
 * and drags go to HandInput, which decides what they mean.
 */
#include "rummy/CardView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/art/ShapeArt.h"
#include "platform/art/Theme.h"
#include "platform/engine/App.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "rummy/CardArt.h"
#include "rummy/HandInput.h"
#include "rummy/TableLayout.h"
#include "rummy/rules/Card.h"

namespace Rummy {

namespace {

using zt::Vec2;
using zt::Vec3;

// A resting card has its shadow 7 units away at alpha 0.5; a fully lifted one 30 units away at
// 0.15.
constexpr float kMinShadowDistance = 7.0F;
constexpr float kMaxShadowDistance = 30.0F;
constexpr float kMinShadowAlpha = 0.15F;
constexpr float kMaxShadowAlpha = 0.5F;
constexpr float kMinZDistance = TableLayout::DRAG_CARD_Z_DISTANCE;
constexpr float kMaxZDistance = 0.0F;
constexpr float kDragGrowScale = 1.1F;
// How much bigger a lifted card looks: the table's camera is not a perspective one, so the lift shows as size.
constexpr float kLiftGrowth = 1.0F / 1000.0F;

// Multiplies channel by channel, so white leaves a colour as it is and grey darkens it.
zt::Color Times(zt::Color a, zt::Color b) {
    return zt::Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The text stays empty until Bind fills it; wrapping is off so that "10" keeps to one line.
zt::Label* AddRank(zt::Node* parent, const char* name, Vec2 position, float angle) {
    zt::Node* node = parent->CreateChild(name);
    node->anchoredPosition = position;
    node->SetSize({110, 90});
    node->localEulerAngles = {0, 0, angle};
    auto* label = node->AddComponent<zt::Label>("", 76.0F);
    label->bold = true;
    label->wrap = false;
    label->richText = false;
    return label;
}

}  // namespace

// The shadow is created first so that it draws beneath the face, and the stripe and ranks come
// after it to lie on top. With anchors at (0, 0) and a centred pivot, anchoredPosition is the
// card's centre measured from the layer's corner.
CardView* CardView::Create(zt::Node* layer) {
    zt::Node* node = layer->CreateChild("Card");
    node->SetAnchors({0, 0}, {0, 0}, {0.5F, 0.5F});
    node->SetSize({TableLayout::CARD_WIDTH, TableLayout::CARD_HEIGHT});

    zt::Node* shadowNode = node->CreateChild("Shadow");
    shadowNode->Stretch();
    auto* shadowImage =
        shadowNode->AddComponent<zt::Image>(zt::ShapeArt::RoundedRect(24), zt::Theme::CardTable::CardShadow);
    shadowImage->type = zt::ImageType::Sliced;
    shadowImage->raycastTarget = false;

    zt::Node* faceNode = node->CreateChild("Face");
    faceNode->Stretch();
    auto* faceImage = faceNode->AddComponent<zt::Image>(CardArt::Back());
    // A new card ignores the pointer until SetCatchesInput(true) is called, and no method here
    // makes that call.
    faceImage->raycastTarget = false;

    zt::Node* bar = node->CreateChild("ColorBar");
    bar->anchoredPosition = {0, -180};
    bar->SetSize({250, 34});
    auto* barImage = bar->AddComponent<zt::Image>(zt::Color::Clear());
    barImage->cornerRadius = 12;
    barImage->raycastTarget = false;

    auto* view = node->AddComponent<CardView>();
    view->shadow = shadowImage;
    view->face = faceImage;
    view->colorBar = barImage;
    view->rankTop = AddRank(node, "RankTop", {-98, 165}, 0);
    view->rankBottom = AddRank(node, "RankBottom", {98, -165}, 180);
    return view;
}

void CardView::Awake() {
    SetUpdateEnabled(true);
    if (zt::App* app = zt::App::Current()) {
        pause_ = app->onPause.Connect([this](bool paused) {
            if (paused) ForceStopDrag();
        });
    }
}

// A null card leaves the old name and labels in place; Update and ApplyAppearance then return
// early. Binding also drops a forced face-up left from earlier use.
void CardView::Bind(Card* card, HandInput* input) {
    card_ = card;
    input_ = input;
    if (card_ != nullptr) {
        node()->SetName("Card_" + card_->cardCode());
        const zt::Color ink = CardArt::SuitColor(card_->cardColor());
        for (zt::Label* label : {rankTop, rankBottom}) {
            label->text = CardArt::RankText(card_->cardValue());
            label->color = ink;
        }
        shownReversed_ = card_->isReversed();
    }
    forceFaceUp_ = false;
    ApplyAppearance();
}

void CardView::Update(float /*deltaTime*/) {
    if (card_ == nullptr) return;
    // During a move the flip owns shownReversed_, since the Card may already have turned while the
    // picture has not. At rest the Card's state wins again, so a different facing given to SnapTo
    // or MoveCard lasts only until the next Update, unless face-up is forced.
    if (!moving_) shownReversed_ = forceFaceUp_ ? false : card_->isReversed();
    ApplyAppearance();
    ApplyShadow();
}

void CardView::ApplyAppearance() {
    if (card_ == nullptr || face == nullptr) return;
    const bool reversed = shownReversed_;
    face->sprite = reversed ? CardArt::Back() : CardArt::Face(card_->cardColor(), card_->cardValue());
    // A card that may not be played now is greyed, its ranks and meld stripe with it.
    const zt::Color tint = card_->cardIsDisabled() ? zt::Theme::CardTable::CardDisabled : zt::Color::White();
    face->color = tint;
    rankTop->node()->SetActive(!reversed);
    rankBottom->node()->SetActive(!reversed);
    // The alpha goes back to 1 so that a translucent tint darkens the ranks without making them
    // see-through.
    rankTop->color = Times(CardArt::SuitColor(card_->cardColor()), tint).WithAlpha(1);
    rankBottom->color = rankTop->color;
    colorBar->node()->SetActive(!reversed);
    colorBar->color = StripeColor(*card_);
}

zt::Color CardView::StripeColor(const Card& card) {
    const std::optional<int> slot = card.GetSequenceIndicator();
    if (!slot) return zt::Color::Clear();
    const auto& stripes = zt::Theme::CardTable::MeldStripes;
    // The modulo reuses colours when there are more melds than stripes: with 4 stripes, slot 5
    // would take stripe 1.
    const zt::Color color = stripes[static_cast<std::size_t>(*slot) % std::size(stripes)];
    return card.cardIsDisabled() ? Times(color, zt::Theme::CardTable::CardDisabled) : color;
}

// The one place that writes the node's scale and position, so each part can change without knowing
// the others. Lift distances are negative toward the viewer: a liftZ_ of -100 gives a factor of
// 1.1. The zoom rise is multiplied by the pose scale, so a card drawn at half size rises half as
// far.
void CardView::ApplyTransform() {
    const float lift = 1.0F - liftZ_ * kLiftGrowth;
    const float scale = poseScale_ * zoomScale_ * dragScale_ * shakeScale_ * lift;
    node()->localScale = Vec3{scale, scale, 1};
    node()->anchoredPosition = basePosition_ + Vec2{0, zoomRise_ * poseScale_};
}

void CardView::ApplyShadow() {
    if (shadow == nullptr) return;
    // Here t is 0 at full lift and 1 at rest. Halfway up it is 0.5, giving a distance of 18.5 and
    // an alpha of 0.325.
    float t = (std::clamp(liftZ_, kMinZDistance, kMaxZDistance) - kMinZDistance) / (kMaxZDistance - kMinZDistance);
    t = std::clamp(t, 0.0F, 1.0F);
    const float distance = kMaxShadowDistance + (kMinShadowDistance - kMaxShadowDistance) * t;
    shadow->node()->anchoredPosition = {distance, -distance};
    shadow->color =
        zt::Theme::CardTable::CardShadow.WithAlpha(kMinShadowAlpha + (kMaxShadowAlpha - kMinShadowAlpha) * t);
}

void CardView::SetShake(float scale) {
    if (scale == shakeScale_) return;
    shakeScale_ = scale;
    ApplyTransform();
}

void CardView::SetCatchesInput(bool catches) {
    if (face != nullptr) face->raycastTarget = catches;
}

// Position and pose scale stay wherever the tweens had brought them, while lift, zoom and drag
// growth drop to their rest values and the angle goes to the target's. Raising moveId_ makes the
// pending steps of a killed move return without effect, so its onLanded is not run.
void CardView::StopAnimations() {
    if (zt::App* app = zt::App::Current()) app->Tweens().Kill(node());
    ++moveId_;
    moving_ = false;
    liftZ_ = 0;
    isCardZoomed_ = false;
    zoomScale_ = 1.0F;
    zoomRise_ = 0.0F;
    dragScale_ = 1.0F;
    node()->localEulerAngles = {0, 0, target_.angle};
    ApplyTransform();
}

Facing FacingOf(const Card& card) {
    return card.isReversed() ? Facing::Down : Facing::Up;
}

void CardView::SnapTo(const CardPose& pose, Facing facing) {
    const bool faceDown = facing == Facing::Down;
    // This must come before target_ changes hands: StopAnimations sets the old target's angle,
    // which is then overwritten with the new pose's.
    StopAnimations();
    target_ = pose;
    basePosition_ = pose.position;
    poseScale_ = pose.scale;
    node()->localEulerAngles = {0, 0, pose.angle};
    shownReversed_ = faceDown;
    ApplyTransform();
    ApplyAppearance();
}

// Runs several tweens side by side: turn or flip, travel, scale, lift, and a delay of the full
// time that performs the landing. Each later step compares its captured id with moveId_ and gives
// up if another move, a stop or a drag has begun since. Without an app nothing moves, onLanded is
// not called and an empty tween is returned.
zt::Tween CardView::MoveCard(const CardPose& pose, float time, Facing arrive, std::function<void()> onLanded) {
    const bool faceDown = arrive == Facing::Down;
    zt::App* app = zt::App::Current();
    if (app == nullptr) return {};
    auto& tweens = app->Tweens();
    tweens.Kill(node());
    const uint64_t id = ++moveId_;
    moving_ = true;
    SetCatchesInput(false);
    // The kill above may have stopped an unselect half-way: finish it as part of the move.
    isCardZoomed_ = false;
    if (zoomScale_ != 1.0F || zoomRise_ != 0.0F) {
        TweenPart(&CardView::zoomScale_, 1.0F, TableLayout::QUICK_ANIM_TIME);
        TweenPart(&CardView::zoomRise_, 0.0F, TableLayout::QUICK_ANIM_TIME);
    }
    target_ = pose;
    // Brings the card in front of its siblings so that it travels over them.
    node()->SetAsLastSibling();
    if (dragScale_ != 1.0F) {
        TweenPart(&CardView::dragScale_, 1.0F, TableLayout::CARD_GROW_ANIM_SPEED);
    }

    // Facing: a flip turns the card edge-on, swaps back and face, and turns it flat again.
    const float angle = pose.angle;
    if (shownReversed_ == faceDown) {
        tweens.Rotate(node(), Vec3{0, 0, angle}, time);
    } else {
        // Each half of the flip takes a third of the time, so the card lies flat again before it
        // lands: with a time of 0.3 the picture changes at 0.1, the turn ends at 0.2 and the
        // landing comes at 0.3.
        const float third = time / 3.0F;
        tweens.Rotate(node(), Vec3{0, 90, angle}, third).OnComplete([this, id, angle, third, faceDown] {
            if (id != moveId_) return;
            shownReversed_ = faceDown;
            // Going on from -90 rather than 90 keeps the turn in one direction and ends at 0, so
            // the new picture is not shown mirrored.
            node()->localEulerAngles = {0, -90, angle};
            ApplyAppearance();
            if (zt::App* current = zt::App::Current()) {
                current->Tweens().Rotate(node(), Vec3{0, 0, angle}, third).OnComplete([this, angle] {
                    node()->localEulerAngles = {0, 0, angle};
                });
            }
        });
    }

    // Travel, with the lift toward the viewer and back.
    TweenPosition(pose.position, time);
    TweenPart(&CardView::poseScale_, pose.scale, time);
    // Up during the first half of the time, down during the second; the id check keeps an old move
    // from lowering a card that a newer one is lifting.
    TweenPart(&CardView::liftZ_, TableLayout::DRAG_CARD_Z_DISTANCE, time / 2.0F).OnComplete([this, id, time] {
        if (id == moveId_) TweenPart(&CardView::liftZ_, 0.0F, time / 2.0F);
    });
    return tweens.Delay(node(), time).OnComplete([this, id, faceDown, onLanded = std::move(onLanded)]() mutable {
        if (id != moveId_) return;
        // Set again here so that the arrival facing holds even if the flip's middle step has not
        // run.
        shownReversed_ = faceDown;
        Land(std::move(onLanded));
    });
}

// The tween reads its start value through the member pointer, so a part that was stopped half-way
// carries on from there without a jump.
zt::Tween CardView::TweenPart(float CardView::*part, float to, float time) {
    zt::App* app = zt::App::Current();
    if (app == nullptr) return {};
    return app->Tweens().To(
        node(), [this, part] { return this->*part; },
        [this, part](float v) {
            this->*part = v;
            ApplyTransform();
        },
        to, time);
}

zt::Tween CardView::TweenPosition(Vec2 to, float time) {
    zt::App* app = zt::App::Current();
    if (app == nullptr) return {};
    return app->Tweens().ToVec2(
        node(), [this] { return basePosition_; },
        [this](Vec2 v) {
            basePosition_ = v;
            ApplyTransform();
        },
        to, time);
}

// Writes the exact target values, so rounding or a tween that has not taken its last step leaves
// no offset. moving_ is cleared first, which lets onLanded slide or drag the card again.
void CardView::Land(std::function<void()> onLanded) {
    moving_ = false;
    liftZ_ = 0;
    basePosition_ = target_.position;
    poseScale_ = target_.scale;
    node()->localEulerAngles = {0, 0, target_.angle};
    ApplyTransform();
    ApplyAppearance();
    if (!onLanded) return;
    // The landing callbacks run on the next frame, once every holder has settled.
    if (zt::App* app = zt::App::Current()) {
        app->Tweens().Delay(node(), 0.0F).OnComplete(std::move(onLanded));
    }
}

void CardView::SlideTo(const CardPose& pose, float time) {
    if (moving_ || isOnDrag_) return;
    // Only a card already resting at the pose is skipped; one still on its way there gets new
    // tweens from its present place.
    if (pose == target_ && basePosition_ == pose.position && poseScale_ == pose.scale) return;
    zt::App* app = zt::App::Current();
    if (app == nullptr) return;
    target_ = pose;
    auto& tweens = app->Tweens();
    TweenPosition(pose.position, time);
    TweenPart(&CardView::poseScale_, pose.scale, time);
    tweens.Rotate(node(), Vec3{0, 0, pose.angle}, time);
}

void CardView::Jump(float height, float time) {
    zt::App* app = zt::App::Current();
    if (app == nullptr) return;
    const Vec2 start = basePosition_;
    app->Tweens()
        .To(
            node(), [] { return 0.0F; },
            [this, start, height](float t) {
                // t runs from 0 to 1, so the sine rises and falls once. The peak is five times the
                // height given: 10 lifts the card by 50 at half time.
                basePosition_ = start + Vec2{0, height * std::sin(t * 3.14159265F) * 5.0F};
                ApplyTransform();
            },
            1.0F, time)
        .OnComplete([this, start] {
            basePosition_ = start;
            ApplyTransform();
        });
}

void CardView::SetZoomed(bool zoomed) {
    if (zoomed == isCardZoomed_) return;
    // The flag changes at once, ahead of the animation, so isCardZoomed tells the wanted state and
    // not the one drawn.
    isCardZoomed_ = zoomed;
    zt::App* app = zt::App::Current();
    if (app == nullptr) return;
    const float scaleTo = zoomed ? TableLayout::TAP_ZOOM_CARD_SIZE : 1.0F;
    const float riseTo = zoomed ? TableLayout::SELECTED_MOVE_CARD_HEIGHT : 0.0F;
    zoom_ = TweenPart(&CardView::zoomScale_, scaleTo, TableLayout::QUICK_ANIM_TIME);
    TweenPart(&CardView::zoomRise_, riseTo, TableLayout::QUICK_ANIM_TIME);
}

void CardView::OnPointerClick(zt::PointerEvent& /*event*/) {
    if (input_ != nullptr && !isOnDrag_) input_->OnCardTapped(*this);
}

void CardView::OnBeginDrag(zt::PointerEvent& event) {
    // HandInput is asked only when the card is bound to one and not moving. A refusal leaves
    // isOnDrag_ false, so the OnDrag and OnEndDrag calls that follow do nothing.
    canDrag_ = input_ != nullptr && !moving_ && input_->OnCardBeginDrag(*this);
    if (!canDrag_) return;
    isOnDrag_ = true;
    zt::App* app = zt::App::Current();
    app->Tweens().Kill(node());
    ++moveId_;
    if (isCardZoomed_) {
        isCardZoomed_ = false;
        zoomScale_ = 1.0F;
        zoomRise_ = 0.0F;
    }
    SetCatchesInput(false);
    node()->SetAsLastSibling();
    const Vec2 pointerStart = event.pressPosition;
    // Measured from the press and not from the present pointer, so the card keeps the point where
    // it was gripped. With the card at (100, 50) and the press at (90, 40) the offset is (10, 10),
    // and a pointer at (200, 40) puts the card at (210, 50).
    clickOffset_ = basePosition_ - pointerStart;
    lastPosition_ = basePosition_;
    velocity_ = {0, 0};
    auto& tweens = app->Tweens();
    tweens.Rotate(node(), Vec3{0, 0, 0}, TableLayout::QUICK_ANIM_TIME);
    TweenPart(&CardView::liftZ_, TableLayout::DRAG_CARD_Z_DISTANCE, TableLayout::DRAG_CARD_Z_ANIM_TIME);
    TweenPart(&CardView::dragScale_, kDragGrowScale, TableLayout::CARD_GROW_ANIM_SPEED);
    OnDrag(event);
}

void CardView::OnDrag(zt::PointerEvent& event) {
    if (!isOnDrag_) return;
    basePosition_ = event.position + clickOffset_;
    ApplyTransform();
    zt::App* app = zt::App::Current();
    // The floor of a millisecond keeps the division below finite when a frame reports no elapsed
    // time.
    const float dt = std::max(1e-3F, static_cast<float>(app->DeltaTime()));
    velocity_ = (basePosition_ - lastPosition_) * (1.0F / dt) * (TableLayout::DRAG_STRENGTH / 100.0F);
    lastPosition_ = basePosition_;
    const float maxAngle = TableLayout::DRAG_MAX_ANGLE;
    // Vertical speed turns the card around the x axis and horizontal speed around the y axis, each
    // clamped so that a fast flick cannot pass the maximum angle.
    const Vec3 tilt{std::clamp(maxAngle * velocity_.y, -maxAngle, maxAngle),
                    std::clamp(-maxAngle * velocity_.x, -maxAngle, maxAngle), 0};
    app->Tweens().Rotate(node(), tilt, TableLayout::QUICK_ANIM_TIME);
    if (input_ != nullptr) input_->OnCardDrag(*this);
}

void CardView::OnEndDrag(zt::PointerEvent& /*event*/) {
    if (!isOnDrag_) return;
    // Cleared before HandInput is told, because SlideTo refuses a card that is still on drag.
    isOnDrag_ = false;
    canDrag_ = false;
    // The controller moves the card on (back to its slot or onto a pile); the move shrinks it back.
    if (input_ != nullptr) input_->OnCardEndDrag(*this);
}

void CardView::ForceStopDrag() {
    if (!isOnDrag_) return;
    zt::PointerEvent event;
    // Undoes the sum made in OnDrag to recover the pointer position that matches where the card is
    // now.
    event.position = basePosition_ - clickOffset_;
    OnEndDrag(event);
}

}  // namespace Rummy
