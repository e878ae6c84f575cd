#pragma once
// TurnTimer is the rules half of a seat's turn timer ring: it counts one turn period (15 s, or 2 s in development
// mode) in steps of 0.1 s, says when the "Warning" sound is due (the first step past three seconds before the end)
// and when the period has run out. Time comes in through Advance; nothing here reads a clock. Owned by a seat;
// main thread.

namespace zt::ludo {

struct TurnTimerTick {
    bool warning = false;  // the warning is due now (once per period)
    bool ranOut = false;   // the period is over; the timer has stopped
};

class TurnTimer {
  public:
    // Starts a period of `limitSeconds` from zero. In a period of three seconds or less the warning is due at once.
    TurnTimerTick Start(float limitSeconds);
    // Stops counting; a later Advance does nothing.
    void Stop() { running_ = false; }
    TurnTimerTick Advance(double seconds);

    [[nodiscard]] bool IsRunning() const { return running_; }
    // The ring's fill: elapsed / limit, 0-1.
    [[nodiscard]] float Fill() const;

    static constexpr double kStep = 0.1;

  private:
    bool Step(TurnTimerTick& tick);

    bool running_ = false;
    bool warned_ = false;
    int ticks_ = 0;
    int limitTicks_ = 0;
    double carry_ = 0.0;
};

}  // namespace zt::ludo
