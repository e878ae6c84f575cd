/*
 * Counts a turn period in whole ticks: Start sets the limit, Advance turns elapsed time into ticks
 * and carries the remainder over, and Step raises the warning and the end. One long Advance can
 * report both.
 */
#include "ludo/rules/TurnTimer.h"

#include <cmath>

#include "ludo/rules/LudoTypes.h"

namespace zt::ludo {
namespace {

// Absorbs rounding: 0.3 less 0.1 twice leaves just under 0.1, which would lose the third tick.
constexpr double kEpsilon = 1e-9;
constexpr int kWarningLeadTicks = static_cast<int>(TTurnWarningLead * 10.0f + 0.5f);

}  // namespace

TurnTimerTick TurnTimer::Start(float limitSeconds) {
    running_ = true;
    warned_ = false;
    ticks_ = 0;
    carry_ = 0.0;
    limitTicks_ = static_cast<int>(std::lround(limitSeconds / kStep));
    if (limitTicks_ < 1) limitTicks_ = 1;
    TurnTimerTick tick;
    if (ticks_ > limitTicks_ - kWarningLeadTicks) {
        warned_ = true;
        tick.warning = true;
    }
    return tick;
}

bool TurnTimer::Step(TurnTimerTick& tick) {
    ++ticks_;
    // For 15 s the limit is 150 ticks, so the warning comes on tick 121.
    if (!warned_ && ticks_ > limitTicks_ - kWarningLeadTicks) {
        warned_ = true;
        tick.warning = true;
    }
    if (ticks_ >= limitTicks_) {
        running_ = false;
        tick.ranOut = true;
        return false;
    }
    return true;
}

TurnTimerTick TurnTimer::Advance(double seconds) {
    TurnTimerTick tick;
    if (!running_ || !(seconds > 0.0)) return tick;
    carry_ += seconds;
    while (carry_ + kEpsilon >= kStep) {
        carry_ -= kStep;
        if (!Step(tick)) break;
    }
    // The tolerance can leave a tiny negative remainder.
    if (carry_ < 0.0) carry_ = 0.0;
    return tick;
}

float TurnTimer::Fill() const {
    if (limitTicks_ <= 0) return 0.0f;
    const int ticks = ticks_ < limitTicks_ ? ticks_ : limitTicks_;
    return static_cast<float>(ticks) / static_cast<float>(limitTicks_);
}

}  // namespace zt::ludo
