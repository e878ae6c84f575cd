#pragma once
// Runs a task on the App to its end in frames of 10 ms of game time, giving the loopback server up to 10 ms of real
// time to answer after each frame, for at most 20 s of real time (the shared support's task runner with a frame that
// waits on the REST client's sockets). The task's value, or nothing when it did not finish.
#include <chrono>
#include <optional>

#include "core/APIServices.h"
#include "platform/engine/App.h"
#include "platform/net/http/HttpClient.h"
#include "support/RunTask.h"

namespace zt::test {

// One frame of 10 ms, then up to 10 ms of real time for the REST client's sockets.
inline void NetworkFrame(App& app) {
    app.Step(0.01);
    APIServices::Instance().Http().WaitForActivity(std::chrono::milliseconds(10));
}

template <class T>
std::optional<T> RunNetworkTask(App& app, Task<T> task) {
    return RunTaskToEnd(app, std::move(task), RunLimits{.frame = NetworkFrame});
}

}  // namespace zt::test
