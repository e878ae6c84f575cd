/*
 * Steps a turn timer and a game clock with chosen time values, so no real time has to pass. Each
 * Advance hands back a tick whose flags tell what happened during that step, and the tests read
 * them together with the lasting state: fill, running or not, label. A timer is started before its
 * first Advance, and the clock is initialized before it is started.
 */
#include <gtest/gtest.h>

#include "ludo/rules/GameClock.h"
#include "ludo/rules/TurnTimer.h"

namespace zt::ludo {
namespace {

TEST(TurnTimer, FifteenSecondPeriodWarnsJustAfterTwelveAndRunsOutAtFifteen) {
    TurnTimer timer;
    EXPECT_FALSE(timer.Start(15.0f).warning);
    // Advance in uneven frame steps; collect when things happen.
    double now = 0.0;
    double warnedAt = -1.0;
    double ranOutAt = -1.0;
    const double frames[] = {0.016, 0.033, 0.0083, 0.05};
    // Four frames add up to 0.1073 s, so 15 s takes about 560 of them; the cap of 10000 only ends
    // the loop if the timer never runs out.
    for (int i = 0; ranOutAt < 0.0 && i < 10000; ++i) {
        const double dt = frames[i % 4];
        now += dt;
        const TurnTimerTick tick = timer.Advance(dt);
        if (tick.warning) {
            EXPECT_LT(warnedAt, 0.0) << "warned twice";
            warnedAt = now;
        }
        if (tick.ranOut) ranOutAt = now;
    }
    EXPECT_GT(warnedAt, 12.0);
    EXPECT_LT(warnedAt, 12.2);
    // The end is noticed on a frame boundary, up to 0.05 s late with the longest frame.
    EXPECT_NEAR(ranOutAt, 15.0, 0.06);
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_FLOAT_EQ(timer.Fill(), 1.0f);
    EXPECT_FALSE(timer.Advance(1.0).ranOut);  // runs out once
}

TEST(TurnTimer, DevelopmentPeriodWarnsAtOnceAndStopHalts) {
    TurnTimer timer;
    EXPECT_TRUE(timer.Start(2.0f).warning);
    EXPECT_FALSE(timer.Advance(1.0).ranOut);
    EXPECT_NEAR(timer.Fill(), 0.5f, 1e-6);
    timer.Stop();
    EXPECT_FALSE(timer.Advance(5.0).ranOut);
    // A restart is a fresh period.
    timer.Start(2.0f);
    EXPECT_FLOAT_EQ(timer.Fill(), 0.0f);
    EXPECT_TRUE(timer.Advance(2.5).ranOut);
}

TEST(GameClock, CountsDownWholeSecondsWithTheOneMinuteNotice) {
    GameClock clock;
    clock.Initialize(300);
    clock.StartTimer();
    EXPECT_EQ(clock.LabelText(), "05:00");
    EXPECT_TRUE(clock.Advance(1.0).secondPassed);
    EXPECT_EQ(clock.LabelText(), "04:59");
    EXPECT_FALSE(clock.Advance(0.5).secondPassed);
    int notices = 0;
    bool finished = false;
    // The 1.0 and 0.5 already advanced above.
    double elapsed = 1.5;
    while (!finished && elapsed < 400.0) {
        const GameClockTick tick = clock.Advance(0.25);
        elapsed += 0.25;
        notices += tick.oneMinuteLeft ? 1 : 0;
        if (tick.oneMinuteLeft) {
            EXPECT_EQ(clock.LabelText(), "01:00");
        }
        finished = tick.finished;
    }
    EXPECT_TRUE(finished);
    EXPECT_NEAR(elapsed, 300.0, 0.3);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(clock.LabelText(), "00:01");  // the label keeps its last value
    clock.StopTimer();
    EXPECT_EQ(clock.LabelText(), "0:00");
}

}  // namespace
}  // namespace zt::ludo
