#pragma once
// TurnTimer is one seat's 20-second turn clock. The frame loop calls Update with the frame time while it runs;
// Update says what the time did: below 7 s it is ending (said again every 2 to 4 s, a random wait each time), at 0
// it stops and has finished. The seat panel shows `GetFill()`. Owned by the RoundState. Main thread only.
#include "rummy/rules/TableConstants.h"

namespace Rummy {

// What a turn clock's Update saw.
enum class TimerTick { None, Ending, Finished };

class TurnTimer {
  public:
    static constexpr float kEndingBelow = 7.0F;

    void StartTimer();
    void StopTimer();
    [[nodiscard]] TimerTick Update(float deltaTime);

    [[nodiscard]] float timer() const { return timer_; }
    [[nodiscard]] bool isTimerRunning() const { return isTimerRunning_; }
    [[nodiscard]] bool isTimerEnding() const { return isTimerEnding_; }
    [[nodiscard]] bool IsTimeOver() const { return timer_ <= 0.0F; }
    [[nodiscard]] float GetFill() const { return timer_ / TableConstants::TIME_PER_TURN; }

  private:
    float timer_ = TableConstants::TIME_PER_TURN;
    float endingWait_ = 0.0F;
    bool isTimerRunning_ = false;
    bool isTimerEnding_ = false;
};

}  // namespace Rummy
