#pragma once
// ScoreBall is a score bubble of the round-end screen: a round accent disc with its points, that pops in, counts
// up as points arrive, flies to another place and hides. The small bubble of one card's points that rises from the
// card and flies into an area's ball is made here too. Nodes under the round-end screen's. Main thread only.
#include <functional>
#include <string>

#include "platform/engine/Node.h"

namespace zt {
class Label;
}

namespace Rummy {

struct ScoreBall {
    // A hidden ball of diameter `size` centred at `position` (canvas units) under `parent`.
    static ScoreBall Make(zt::Node* parent, const std::string& name, zt::Vec2 position, float size);

    zt::Node* node = nullptr;
    zt::Label* text = nullptr;
    int points = 0;
    // Pops in (0.5 s) showing 0.
    void Show();
    void Hide();
    void SetScore(int n);
    void AddScore(int n);
    // Flies to `to` in `time`; `onArrived` runs once it is there.
    void FlyTo(zt::Vec2 to, float time, std::function<void()> onArrived);
};

// A card's `points` rise from `from` in a small bubble (0.5 s) that then flies into `ball` (1 s), adding them there.
void FlyPointsInto(ScoreBall& ball, zt::Node* parent, zt::Vec2 from, int points);

}  // namespace Rummy
