#pragma once
// Runs a task on the App in frames of 10 ms of game time, letting the loopback server real time to answer between
// frames, for at most 20 s of real time. The task's value, or nothing when it did not finish.
#include <chrono>
#include <optional>

#include "core/APIServices.h"
#include "platform/engine/App.h"
#include "platform/net/http/HttpClient.h"

namespace zt::test {

template <class T>
std::optional<T> RunNetworkTask(App& app, Task<T> task) {
    std::optional<T> result;
    bool done = false;
    auto wrapper = [](Task<T> inner, std::optional<T>& out, bool& finished) -> Task<void> {
        out = co_await inner;
        finished = true;
    };
    auto handle = app.Routines().StartRoutine(wrapper(std::move(task), result, done));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done && std::chrono::steady_clock::now() < deadline) {
        app.Step(0.01);
        APIServices::Instance().Http().WaitForActivity(std::chrono::milliseconds(10));
    }
    if (!done) app.Routines().StopRoutine(handle);
    return result;
}

}  // namespace zt::test
