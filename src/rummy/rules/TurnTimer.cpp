/*
 * Counts one turn down by frame time, testing for the end before the warning, so the frame that
 * reaches zero reports Finished once and later frames report None until the next start.
 */
#include "rummy/rules/TurnTimer.h"

#include "rummy/rules/Randomizer.h"

namespace Rummy {

void TurnTimer::StartTimer() {
    timer_ = TableConstants::TIME_PER_TURN;
    isTimerRunning_ = true;
    isTimerEnding_ = false;
}

void TurnTimer::StopTimer() {
    isTimerRunning_ = false;
    isTimerEnding_ = false;
}

TimerTick TurnTimer::Update(float deltaTime) {
    if (!isTimerRunning_) return TimerTick::None;
    timer_ -= deltaTime;
    if (timer_ <= 0.0F) {
        timer_ = 0.0F;
        StopTimer();
        return TimerTick::Finished;
    }
    // Only the wait runs down here: a 3 s wait begun at 6.9 s lets the next warning out just below
    // 3.9 s.
    if (isTimerEnding_) {
        endingWait_ -= deltaTime;
        if (endingWait_ <= 0.0F) isTimerEnding_ = false;  // the next frame says it is ending again
        return TimerTick::None;
    }
    if (timer_ < kEndingBelow) {
        isTimerEnding_ = true;
        endingWait_ = Randomizer::GetRandomNumber(2.0F, 4.0F);
        return TimerTick::Ending;
    }
    return TimerTick::None;
}

}  // namespace Rummy
