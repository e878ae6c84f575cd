#pragma once
// GameClock is the rules half of the Timer mode's whole-game countdown (GameTimer): whole seconds counting down from
// 300 (two players) or 420 (four), the one-minute notice, the label text and the moment time runs out. Time comes
// in through Advance. Owned by LudoRules; main thread.
#include <string>

namespace zt::ludo {

struct GameClockTick {
    bool secondPassed = false;   // the label changed
    bool oneMinuteLeft = false;  // the label turns red and the time-left notice shows (once)
    bool finished = false;       // onTimerFinished
};

class GameClock {
  public:
    void Initialize(int seconds);
    void StartTimer();
    // StopTimer: the countdown stops and the label reads "0:00".
    void StopTimer();
    GameClockTick Advance(double seconds);

    [[nodiscard]] bool IsRunning() const { return running_; }
    // "mm:ss" with two digits each while running ("04:59"); "0:00" once stopped.
    [[nodiscard]] std::string LabelText() const;

  private:
    int total_ = 0;
    int remaining_ = 0;
    int shown_ = 0;  // the last value written to the label
    double carry_ = 0.0;
    bool running_ = false;
    bool stopped_ = false;
};

}  // namespace zt::ludo
