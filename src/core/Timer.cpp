/*
 * Runs the delayed call as a coroutine on the timer's own routine owner.
 */
#include "core/Timer.h"

namespace zt {

void Timer::RestartTimer(float time, std::function<void()> finishAction) {
    Kill();
    // The delay and action are coroutine parameters, not captures: the lambda is a temporary, and
    // its captures would be gone when the wait ends.
    sequence_ = owner_.StartRoutine([](float delay, std::function<void()> action) -> Task<void> {
        co_await Wait(delay);
        if (action) action();
    }(time, std::move(finishAction)));
}

void Timer::Kill() {
    owner_.StopRoutine(sequence_);
    sequence_ = {};
}

}  // namespace zt
