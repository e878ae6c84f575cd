#pragma once
// PlayerSeatView is the picture half of one seat's PlayerControls and DiceController: the player's name, photo and
// backdrop, the dice button with its rolling animation (0.5 s roll, then the face, then 0.4 s: 0.9 s in all), the
// turn timer ring, the pointing hand, the three missed-turn indicators and the skull of a disconnected player. It
// shows what the LudoTable tells it and reports the end of a roll; the rules decide everything. A component on the
// seat's panel node, owned by the table. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Tween.h"

namespace zt {
class Button;
class Image;
class Label;
class Node;
}  // namespace zt

namespace zt::ludo {

// Which side of a seat panel its photo sits on: the left-hand seats have it on the left, the dice on the right.
enum class PanelSide { PhotoLeft, PhotoRight };

class PlayerSeatView : public Component {
  public:
    // Builds the panel; PhotoRight puts the dice on the left and the photo on the right (right-hand seats).
    void Build(Color seatColor, PanelSide side);

    void SetName(const std::string& name);
    void SetPhoto(SpritePtr photo);
    void SetBackdrop(Color color);

    // --- dice ---
    void SetDicePressable(bool pressable);
    void ResetDice();
    // onForceClicked's picture: rolls, shows face `value`, and calls `onFinished` 0.9 s after the start.
    // value 0: the value is not known yet; the dice keeps rolling until LandRoll.
    void PlayRoll(int value, std::function<void()> onFinished);
    void LandRoll(int value);
    // Stops a roll that will never land (onFinished is not called) and shows the idle face.
    void AbandonRoll();
    Signal<> onDicePressed;

    // --- turn ---
    void ShowTimer(float fill);
    void HideTimer();
    void ShowHand();
    void HideHand();
    // UpdateMissTries: indicator i (1-3) shows the miss picture when i > 3 - misses.
    void SetMisses(int misses);
    // EndTurn's look: skull, "Disconnected", the picture tinted black.
    void ShowDisconnected();

    [[nodiscard]] Node* DiceNode() const { return diceNode_; }
    [[nodiscard]] Button* DiceButton() const { return diceButton_; }
    [[nodiscard]] Label* NameTag() const { return nameTag_; }
    [[nodiscard]] Node* HandNode() const { return hand_; }
    [[nodiscard]] int ShownFace() const { return shownFace_; }
    [[nodiscard]] bool Rolling() const { return rolling_; }

  private:
    // `side` is where the photo sits: -1 on the left, 1 on the right.
    void BuildPlayer(Color seatColor, float side);
    void BuildDice(float side);
    Task<void> RollRoutine(int value, std::function<void()> onFinished);

    Node* diceNode_ = nullptr;
    Image* diceImage_ = nullptr;
    Button* diceButton_ = nullptr;
    Node* rollingNode_ = nullptr;
    Image* timerImage_ = nullptr;
    Image* backdrop_ = nullptr;
    Image* photo_ = nullptr;
    Label* nameTag_ = nullptr;
    Node* hand_ = nullptr;
    Vec2 handPos_{0, 0};
    Tween handTween_;
    Node* skull_ = nullptr;
    std::vector<Image*> misses_;
    RoutineHandle roll_;
    int shownFace_ = 0;
    bool rolling_ = false;
    int landing_ = 0;  // the value the roll being shown lands on, 0 while it is not known
    bool mirrored_ = false;
    Connection diceClick_;
};

}  // namespace zt::ludo
