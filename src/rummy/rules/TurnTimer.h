#pragma once
// TurnTimer is one seat's 20-second turn clock. The frame loop calls Update with the frame time while it runs.
// Below 7 s it raises its ending action, then again every 2 to 4 s (a random wait each time); at 0 it stops and
// raises its finished action. The seat panel shows `GetFill()`. Owned by the RoundState. Main thread only.
#include <functional>

#include "rummy/rules/TableConstants.h"

namespace Rummy {

class TurnTimer {
  public:
    static constexpr float kEndingBelow = 7.0F;

    void StartTimer();
    void StopTimer();
    void Update(float deltaTime);

    [[nodiscard]] float timer() const { return timer_; }
    [[nodiscard]] bool isTimerRunning() const { return isTimerRunning_; }
    [[nodiscard]] bool isTimerEnding() const { return isTimerEnding_; }
    [[nodiscard]] bool IsTimeOver() const { return timer_ <= 0.0F; }
    [[nodiscard]] float GetFill() const { return timer_ / TableConstants::TIME_PER_TURN; }

    std::function<void()> OnTimerFinishedCB;
    std::function<void()> OnTimerIsEndingCB;

  private:
    float timer_ = TableConstants::TIME_PER_TURN;
    float endingWait_ = 0.0F;
    bool isTimerRunning_ = false;
    bool isTimerEnding_ = false;
};

}  // namespace Rummy
