/*
 * Checks when coroutines started on a node are resumed, stopped and freed. StartRoutine runs a
 * Task up to its first wait; the wait registers with the scheduler, and App::Step resumes the
 * routine once its time, frame or condition has come. Most tests step the app by hand with a fixed
 * frame length, so that the exact frame of a resumption can be checked, while the last one lets
 * App::Run sleep on a simulated clock. A routine belongs to its node, so destroying the node or
 * stopping the routine ends it at a wait. Routines that take references need those variables to
 * outlive them, which is why tests declare them first or finish the routine before they go.
 */
#include <gtest/gtest.h>

#include <coroutine>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/Component.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Task.h"
#include "support/LogCapture.h"

namespace zt {
namespace {

// Suspends before it returns, so whoever awaits it, another task or RunTask, has to receive the
// value in a later frame.
Task<int> AddLater(int a, int b) {
    co_await Wait(0.5);
    co_return a + b;
}

// The log is held by reference across the waits and must outlive the routine.
Task<void> Record(std::vector<std::string>& log) {
    log.push_back("start");
    co_await NextFrame();
    log.push_back("frame");
    co_await Wait(1.0);
    log.push_back("waited");
    int sum = co_await AddLater(2, 3);
    log.push_back("sum " + std::to_string(sum));
}

TEST(Routine, WaitsResumeOnTheFrameLoopInOrder) {
    App app;
    std::vector<std::string> log;
    Node node("owner");
    node.StartRoutine(Record(log));
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));  // runs to its first suspension at once
    app.Step(0.1);
    EXPECT_EQ(log.back(), "frame");
    // The wait began in the frame just stepped, so these nine frames bring it to 0.9 s. Ten steps
    // of 0.1 need not add up to exactly 1 in floating point, yet the wait must end on the tenth
    // and not slip to the eleventh.
    app.RunFor(0.9, 0.1);
    EXPECT_EQ(log.back(), "frame");  // 0.9 s after the wait began
    app.Step(0.1);
    EXPECT_EQ(log.back(), "waited");  // a wait of 1 s ends on the tenth frame of 0.1 s
    // The inner task needs five frames. When it finishes, the outer routine goes on in the same
    // frame with the sum.
    app.RunFor(0.5, 0.1);
    EXPECT_EQ(log.back(), "sum 5");
    EXPECT_EQ(node.RunningRoutineCount(), 0u);
}

TEST(Routine, DestroyedOwnerNeverResumesItsRoutine) {
    App app;
    auto counter = std::make_shared<int>(0);
    // The pointer is passed by value, so the coroutine frame holds its own share. The use count
    // therefore shows whether the frame has been freed: 1 means only the test's share is left.
    auto loop = [](std::shared_ptr<int> count) -> Task<void> {
        for (;;) {
            co_await Wait(0.1);
            ++*count;
        }
    };
    Node root("root");
    Node* child = root.CreateChild("child");
    child->StartRoutine(loop(counter));
    // Seven steps of 0.05 s leave room for ticks at about 0.1, 0.2 and 0.3 s.
    app.RunFor(0.35, 0.05);
    int seen = *counter;
    EXPECT_GE(seen, 3);
    child->DestroyImmediate();
    app.RunFor(1.0, 0.05);
    EXPECT_EQ(*counter, seen);
    EXPECT_EQ(counter.use_count(), 1);  // the frame (and its captured pointer) is gone
}

TEST(Routine, StopFromInsideEndsAtNextSuspension) {
    App app;
    Node node("n");
    int steps = 0;
    RoutineHandle self;
    auto body = [](Node& owner, RoutineHandle& handle, int& count) -> Task<void> {
        // StartRoutine runs the body up to here before it returns. Without this wait the body
        // would pass on a handle that has not been assigned yet.
        co_await NextFrame();
        ++count;
        owner.StopRoutine(handle);
        ++count;  // still runs: the stop takes effect when the routine suspends
        co_await NextFrame();
        ++count;
    };
    self = node.StartRoutine(body(node, self, steps));
    app.RunFor(0.2, 0.05);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(self.Running());
}

// A condition wait that hands its handle out, as a completion callback keeps it to wake the routine early.
struct HandedOutWait {
    // Both pointers refer to variables of the caller, which must outlive the wait. The handle is
    // written only if the routine really suspends, so the condition has to be false at the start.
    bool* condition;
    std::coroutine_handle<>* handle;
    bool await_ready() const { return *condition; }
    void await_suspend(std::coroutine_handle<> h) const {
        *handle = h;
        // The local copy lets the predicate hold the address of the bool itself. Using the member
        // would capture this awaiter, which lives inside the coroutine frame.
        bool* c = condition;
        Scheduler::Current()->AddPredicate(h, [c] { return *c; });
    }
    void await_resume() const noexcept {}
};

TEST(Routine, AWakeEarlyResumesAtOnceOnlyAWaitingRoutineWhoseConditionHolds) {
    struct Case {
        const char* what;
        bool holds;         // the condition when woken
        bool stopped;       // the routine was stopped before the wake
        bool resumedNow;    // resumed inside WakeEarly
        bool resumedLater;  // resumed by the next frame
    };
    const Case cases[] = {
        {"condition holds", true, false, true, true},
        {"condition not yet true", false, false, false, false},
        {"routine stopped", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        App app;
        Node node("owner");
        bool condition = false, resumed = false;
        std::coroutine_handle<> handle;
        auto body = [](bool& cond, std::coroutine_handle<>& h, bool& r) -> Task<void> {
            co_await HandedOutWait{&cond, &h};
            r = true;
        };
        RoutineHandle routine = node.StartRoutine(body(condition, handle, resumed));
        ASSERT_TRUE(handle);
        if (c.stopped) node.StopRoutine(routine);
        // The condition changes only after the routine has suspended and, in the last row, after
        // it was stopped, so WakeEarly is the first to see it.
        condition = c.holds;
        EXPECT_EQ(app.GetScheduler().WakeEarly(handle), c.resumedNow);
        EXPECT_EQ(resumed, c.resumedNow) << "no frame ran";
        app.Step(1.0 / 60);
        EXPECT_EQ(resumed, c.resumedLater);
        // In the first row the coroutine has already finished, so the scheduler must find that the
        // handle is no longer waiting before it uses it. In the second row the routine still
        // waits, and the answer is false because its condition is.
        EXPECT_FALSE(app.GetScheduler().WakeEarly(handle)) << "a second wake finds nothing waiting";
        condition = true;
        app.Step(1.0 / 60);
        EXPECT_EQ(resumed, !c.stopped) << "resumed exactly when a live routine's condition holds";
    }
}

TEST(Routine, WaitUntilAndExceptionsAreContained) {
    App app;
    Node node("n");
    bool flag = false, resumed = false;
    auto waiter = [](bool& f, bool& r) -> Task<void> {
        co_await WaitUntil([&f] { return f; });
        r = true;
    };
    node.StartRoutine(waiter(flag, resumed));
    app.RunFor(0.5);
    EXPECT_FALSE(resumed);
    flag = true;
    app.Step(1.0 / 60);
    EXPECT_TRUE(resumed);

    auto thrower = []() -> Task<void> {
        // The wait moves the exception out of StartRoutine and into App::Step, which must log it
        // and carry on.
        co_await NextFrame();
        throw std::runtime_error("boom");
    };
    std::vector<std::string> errors;
    {
        test::LogCapture log;
        node.StartRoutine(thrower());
        app.Step(1.0 / 60);
        // The texts are copied out before the capture ends with its scope.
        errors = log.Texts(LogLevel::Error);
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

struct StartsWaiting : Component {
    uint64_t startedAt = 0, resumedAt = 0;
    void Start() override {
        startedAt = App::Current()->FrameCount();
        // The component is passed as an argument, which is copied into the coroutine frame. The
        // lambda object is gone as soon as this statement ends, so a captured pointer would dangle
        // after the first wait.
        node()->StartRoutine([](StartsWaiting* self) -> Task<void> {
            co_await NextFrame();
            self->resumedAt = App::Current()->FrameCount();
        }(this));
    }
};

TEST(Routine, NextFrameFromStartResumesOnTheFollowingFrame) {
    App app;
    Node node("n");
    auto* probe = node.AddComponent<StartsWaiting>();
    app.Step(0.016);
    app.Step(0.016);
    EXPECT_EQ(probe->resumedAt, probe->startedAt + 1);
}

TEST(Routine, RunTaskReturnsValueOrNothingOnTimeout) {
    App app;
    // No node and no manual steps are needed: RunTask drives the app until the task returns or the
    // given time is up.
    EXPECT_EQ(app.RunTask(AddLater(20, 22), 2.0), std::optional<int>(42));
    auto never = []() -> Task<int> {
        co_await WaitUntil([] { return false; });
        co_return 1;
    };
    EXPECT_EQ(app.RunTask(never(), 0.5), std::nullopt);
}

TEST(Routine, TimeScaleScalesWaitsButNotRealtimeWaits) {
    App app;
    app.timeScale = 4.0;
    Node node("n");
    bool scaled = false, real = false;
    auto a = [](bool& done) -> Task<void> {
        co_await Wait(2.0);
        done = true;
    };
    auto b = [](bool& done) -> Task<void> {
        co_await WaitRealtime(2.0);
        done = true;
    };
    node.StartRoutine(a(scaled));
    node.StartRoutine(b(real));
    // The 0.6 s of frames make 0.6 * 4 = 2.4 s of game time, past the 2 s wait, while the
    // real-time wait has seen just 0.6 s.
    app.RunFor(0.6, 0.05);
    EXPECT_TRUE(scaled);
    EXPECT_FALSE(real);
}

// A platform on a clock of its own: an idle wait passes its whole time at once, as when nothing wakes the loop.
class SleepingPlatform : public IPlatform {
  public:
    void PumpEvents(App&) override {}
    void Render(App&) override {}
    double Now() override { return clock; }
    void Sleep(double seconds) override { clock += seconds; }
    // Counts the idle waits apart from plain sleeps, so the test can tell a few long waits from
    // many short ones.
    void WaitForEvents(double seconds, const std::vector<WakeFd>&) override {
        clock += seconds;
        ++waits;
    }
    double clock = 0;
    int waits = 0;
};

// The real loop sleeps while nothing moves; a routine waiting out a few seconds (the login's "Done" pause before
// the main menu) must resume when they have passed, not a hundred sleeps of a frame's worth of game time later.
TEST(Routine, TheIdleLoopEndsWaitsOnTimeAfterSleepingThrough) {
    for (bool realtime : {false, true}) {
        SCOPED_TRACE(realtime ? "realtime wait" : "game-time wait");
        App app;
        SleepingPlatform platform;
        app.SetPlatform(&platform);
        Node node("n");
        double resumedAt = -1;
        auto pause = [](App& a, SleepingPlatform& p, bool real, double& at) -> Task<void> {
            co_await (real ? WaitRealtime(4.0) : Wait(4.0));
            at = p.clock;
            // The routine itself ends the loop, so Run returns once the pause is over.
            a.Quit();
        };
        node.StartRoutine(pause(app, platform, realtime, resumedAt));
        app.Run();
        EXPECT_GE(resumedAt, 4.0);
        EXPECT_LT(resumedAt, 4.5);
        // Waiting 4 s in slices of a sixtieth would take 240 waits; at most five shows that the
        // loop slept until the timer was due.
        EXPECT_LE(platform.waits, 5);
        // The platform is declared after the app and so destroyed before it; the app must let go
        // of the pointer first.
        app.SetPlatform(nullptr);
    }
}

}  // namespace
}  // namespace zt
