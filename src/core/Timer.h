#pragma once
// Timer runs one delayed call: RestartTimer cancels the pending call and schedules a new one; Kill cancels it.
// The call runs on the frame loop at the first frame after the delay (game time). Destroying the timer cancels it.
#include <functional>
#include <memory>

#include "platform/engine/Routine.h"

namespace zt {

class Timer {
  public:
    Timer() = default;
    Timer(float time, std::function<void()> finishAction) { RestartTimer(time, std::move(finishAction)); }

    void RestartTimer(float time, std::function<void()> finishAction);
    void Kill();
    [[nodiscard]] bool Pending() const { return sequence_.Running(); }

  private:
    RoutineOwner owner_;
    RoutineHandle sequence_;
};

}  // namespace zt
