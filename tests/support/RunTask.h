#pragma once
// Running a coroutine that waits on a real server to its end from a test: the task starts as a routine of the App,
// and frames run (by default one App::Step of 10 ms game time and a millisecond of real time, so loopback servers
// get to answer; a test may pass its own frame that polls its sockets) until it is done or a limit of real time
// passes; then it is stopped, so a test never hangs on a task that cannot finish. A task that only waits on game
// time needs none of this: App::RunTask steps virtual time.
#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <utility>

#include "platform/engine/App.h"
#include "platform/engine/Task.h"

namespace zt::test {

// One frame of 10 ms game time with a little real time after it.
inline void StepFrame(App& app) {
    app.Step(0.01);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

struct RunLimits {
    std::chrono::milliseconds limit = std::chrono::seconds(20);
    std::function<void(App&)> frame = StepFrame;
};

// The task's value, or nothing when it did not finish within the limit.
template <class T>
std::optional<T> RunTaskToEnd(App& app, Task<T> task, const RunLimits& limits = {}) {
    std::optional<T> result;
    bool done = false;
    auto wrapper = [](Task<T> inner, std::optional<T>& out, bool& finished) -> Task<void> {
        out = co_await inner;
        finished = true;
    };
    RoutineHandle handle = app.Routines().StartRoutine(wrapper(std::move(task), result, done));
    const auto deadline = std::chrono::steady_clock::now() + limits.limit;
    while (!done && std::chrono::steady_clock::now() < deadline) limits.frame(app);
    if (!done) app.Routines().StopRoutine(handle);
    return result;
}

// Whether the task finished within the limit.
inline bool RunTaskToEnd(App& app, Task<void> task, const RunLimits& limits = {}) {
    bool done = false;
    auto wrapper = [](Task<void> inner, bool& finished) -> Task<void> {
        co_await inner;
        finished = true;
    };
    RoutineHandle handle = app.Routines().StartRoutine(wrapper(std::move(task), done));
    const auto deadline = std::chrono::steady_clock::now() + limits.limit;
    while (!done && std::chrono::steady_clock::now() < deadline) limits.frame(app);
    if (!done) app.Routines().StopRoutine(handle);
    return done;
}

}  // namespace zt::test
