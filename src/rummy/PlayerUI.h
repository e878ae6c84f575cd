#pragma once
// PlayerUI is a seat's panel on the table: avatar, name, the turn timer's ring (it empties as the 20 seconds
// run and fades in and out with the timer), the score label ("score / points to win") and the points slider.
// Owned by its node ("PlayerUI" for the local seat, "EnemyUI" for the opponent). Main thread only.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Sprite.h"

namespace zt {
class Image;
class Label;
class Node;
}  // namespace zt

namespace Rummy {

class PlayerUI : public zt::Component {
  public:
    static PlayerUI* Create(zt::Node* parent, const std::string& name, zt::Vec2 position);

    void InitPlayerUI(const std::string& name);
    void SetAvatar(zt::SpritePtr picture, zt::Color backdrop);
    // Score label: the score and, when there is one, " / " and the points it plays to (a pool's limit).
    void SetScore(int score, int pointsToWin);
    // Whether the timer ring shows: it fades in when the seat's timer starts and out when it stops.
    enum class Timer { Stopped, Running };
    // The timer ring shows `fill` (0..1) while the timer runs.
    void ShowTimer(Timer timer, float fill);

    [[nodiscard]] int score() const { return score_; }

    zt::Image* avatar = nullptr;
    zt::Image* avatarBackdrop = nullptr;
    zt::Image* timerFill = nullptr;
    zt::Image* slider = nullptr;
    zt::Label* nameLabel = nullptr;
    zt::Label* scoreLabel = nullptr;

  private:
    int score_ = 0;
    bool timerShown_ = false;
};

}  // namespace Rummy
