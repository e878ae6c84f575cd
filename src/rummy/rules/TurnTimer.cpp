/*
 * Counts a turn down by frame time; Update needs StartTimer first and ignores frames while
 * stopped. Remaining time and two flags carry the state between calls.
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

void TurnTimer::Update(float deltaTime) {
    if (!isTimerRunning_) return;
    timer_ -= deltaTime;
    if (timer_ <= 0.0F) {
        timer_ = 0.0F;
        // Stopping before the callback lets that callback call StartTimer for a new turn without
        // having it cancelled here.
        StopTimer();
        if (OnTimerFinishedCB) OnTimerFinishedCB();
        return;
    }
    if (isTimerEnding_) {
        endingWait_ -= deltaTime;
        if (endingWait_ <= 0.0F) isTimerEnding_ = false;  // the next frame raises the ending action again
        return;
    }
    if (timer_ < kEndingBelow) {
        isTimerEnding_ = true;
        endingWait_ = Randomizer::GetRandomNumber(2.0F, 4.0F);
        if (OnTimerIsEndingCB) OnTimerIsEndingCB();
    }
}

}  // namespace Rummy
