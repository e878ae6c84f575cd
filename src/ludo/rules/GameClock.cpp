/*
 * Turns uneven frame times into whole seconds: Advance gathers them in carry_ and counts down once
 * for each full second, keeping the rest for the next call. StartTimer restarts from the total
 * that Initialize set.
 */
#include "ludo/rules/GameClock.h"

#include <cstdio>

namespace zt::ludo {

void GameClock::Initialize(int seconds) {
    total_ = seconds > 0 ? seconds : 0;
    remaining_ = total_;
    shown_ = total_;
    carry_ = 0.0;
    running_ = false;
    stopped_ = false;
}

void GameClock::StartTimer() {
    remaining_ = total_;
    shown_ = total_;
    carry_ = 0.0;
    running_ = true;
    stopped_ = false;
}

void GameClock::StopTimer() {
    running_ = false;
    stopped_ = true;
}

GameClockTick GameClock::Advance(double seconds) {
    GameClockTick tick;
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!running_ || !(seconds > 0.0)) return tick;
    if (remaining_ <= 0) {  // a countdown started at zero ends at once
        running_ = false;
        tick.finished = true;
        return tick;
    }
    carry_ += seconds;
    // The small tolerance absorbs rounding: ten steps of 0.1 add up to just under 1.0 and still
    // count as a second.
    while (running_ && carry_ + 1e-9 >= 1.0) {
        carry_ -= 1.0;
        --remaining_;
        if (remaining_ <= 0) {
            running_ = false;  // the label keeps its last value
            tick.finished = true;
            break;
        }
        shown_ = remaining_;
        tick.secondPassed = true;
        if (remaining_ == 60) tick.oneMinuteLeft = true;
    }
    return tick;
}

std::string GameClock::LabelText() const {
    if (stopped_) return "0:00";
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", shown_ / 60, shown_ % 60);
    return text;
}

}  // namespace zt::ludo
