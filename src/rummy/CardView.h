#pragma once
// CardView is the node of one card on the table. It shows its Card's state (face or back with the rank labels,
// the meld stripe, the grey tint) and animates it: the card move with its lift toward the viewer, the flip
// edge-on between back and face, and the drop shadow that lengthens and fades while the card is lifted; the
// slide to a new place in a row; the rise and growth of a selected card; and the drag that follows the pointer
// with a tilt. It forwards taps and drags to the table's hand input, which turns them into moves.
// Owned by its node (a child of the table's card layer); the Card belongs to the controller's pool. Main thread.
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Tween.h"

namespace zt {
class Image;
class Label;
class Node;
}  // namespace zt

namespace Rummy {

class Card;
class HandInput;

// The side a card shows.
enum class Facing { Up, Down };
// The facing the rules give the card now.
[[nodiscard]] Facing FacingOf(const Card& card);

// Where a card rests: canvas position of its centre, uniform scale and angle around the view axis (degrees).
struct CardPose {
    zt::Vec2 position{0, 0};
    float scale = 1.0F;
    float angle = 0.0F;
    friend bool operator==(const CardPose&, const CardPose&) = default;
};

class CardView : public zt::Component {
  public:
    // Builds a card node (300 x 430 layout units) under `layer` and returns its view.
    static CardView* Create(zt::Node* layer);

    void Awake() override;
    void Update(float deltaTime) override;
    bool HandlesClick() const override { return true; }
    bool HandlesDrag() const override { return true; }
    void OnPointerClick(zt::PointerEvent& event) override;
    void OnBeginDrag(zt::PointerEvent& event) override;
    void OnDrag(zt::PointerEvent& event) override;
    void OnEndDrag(zt::PointerEvent& event) override;

    void Bind(Card* card, HandInput* input);
    [[nodiscard]] Card* card() const { return card_; }

    // The card move: lift, flip when the facing must change, travel to `pose` in `time`; `onLanded` runs on the
    // frame after it arrives. `arrive` is the facing it must arrive with.
    // Returns the landing: a flow may await it (it ends once the card is there, or when a later move takes over).
    zt::Tween MoveCard(const CardPose& pose, float time, Facing arrive, std::function<void()> onLanded = {});
    // Slides to `pose` without lift or flip (a row relayout); nothing when already going there.
    void SlideTo(const CardPose& pose, float time);
    // Jumps to `pose` at once, stopping any animation.
    void SnapTo(const CardPose& pose, Facing facing);
    // Stops every animation of the card where it is.
    void StopAnimations();
    // A little jump in place (round-end counting).
    void Jump(float height, float time);

    // Selected: raised and enlarged in its row.
    [[nodiscard]] bool isCardZoomed() const { return isCardZoomed_; }
    // The last rise or settle of a selection (a flow may await it; an ended one when there was none).
    [[nodiscard]] const zt::Tween& zoomTween() const { return zoom_; }
    void SetZoomed(bool zoomed);

    // Ends a drag in progress as a release over nothing would (the application was paused).
    void ForceStopDrag();
    [[nodiscard]] bool isOnDrag() const { return isOnDrag_; }
    [[nodiscard]] bool IsMoving() const { return moving_; }
    [[nodiscard]] const CardPose& targetPose() const { return target_; }
    // The facing shown now (it turns at the middle of a flip, after the rules have already turned the card).
    [[nodiscard]] bool ShownReversed() const { return shownReversed_; }
    // Keeps the card face up whatever its holder says (the round-end screen shows both hands).
    void ForceFaceUp(bool forced) { forceFaceUp_ = forced; }
    // Whether the card takes taps and drags (cards of the local hand, face up, not moving).
    void SetCatchesInput(bool catches);
    // The scale of the pile the card lies on while the pile shakes (1 otherwise).
    void SetShake(float scale);

    // The meld stripe's colour: the theme's for the card's meld, greyed with the card; clear without a meld.
    [[nodiscard]] static zt::Color StripeColor(const Card& card);

    zt::Image* face = nullptr;
    zt::Image* shadow = nullptr;
    zt::Image* colorBar = nullptr;
    zt::Label* rankTop = nullptr;
    zt::Label* rankBottom = nullptr;

  private:
    void ApplyAppearance();
    void ApplyTransform();
    void ApplyShadow();
    void Land(std::function<void()> onLanded);
    // Tweens one of the transform's parts (a member such as zoomScale_) or the base position, reapplying the
    // transform on every step.
    zt::Tween TweenPart(float CardView::*part, float to, float time);
    zt::Tween TweenPosition(zt::Vec2 to, float time);

    Card* card_ = nullptr;
    HandInput* input_ = nullptr;
    zt::Tween zoom_;
    CardPose target_;
    zt::Vec2 basePosition_{0, 0};
    float poseScale_ = 1.0F;
    float zoomRise_ = 0.0F;
    float zoomScale_ = 1.0F;
    float dragScale_ = 1.0F;
    float shakeScale_ = 1.0F;
    float liftZ_ = 0.0F;
    bool shownReversed_ = true;
    bool forceFaceUp_ = false;
    bool moving_ = false;
    bool isCardZoomed_ = false;
    bool isOnDrag_ = false;
    bool canDrag_ = false;
    zt::Vec2 clickOffset_{0, 0};
    zt::Vec2 lastPosition_{0, 0};
    zt::Vec2 velocity_{0, 0};
    uint64_t moveId_ = 0;
    zt::Connection pause_;
};

}  // namespace Rummy
