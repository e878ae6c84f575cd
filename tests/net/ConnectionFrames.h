#pragma once
// Shared pieces of the connection tests: frames that let real network time pass (App::Step with 10 ms of game time,
// every Socket.IO client polled, a short real sleep), acting as a given user (the identity the connections read),
// and logging in through the real REST calls.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/engine/App.h"
#include "platform/engine/Task.h"
#include "support/RunTask.h"
#include "support/TempFolder.h"

namespace zt::test {

// One frame of 10 ms game time with real network time around it.
void NetworkFrame(App& app);
// Frames until `predicate` holds, for at most `limit` of real time; whether it held.
bool FramesUntil(App& app, const std::function<bool()>& predicate,
                 std::chrono::milliseconds limit = std::chrono::seconds(20));
// Frames for `span` of real time regardless, for checks that something does NOT happen.
void FramesFor(App& app, std::chrono::milliseconds span);

// Starts `task` as a routine of the app and runs frames until it completes; its value, or nothing.
template <class T>
std::optional<T> RunFrames(App& app, Task<T> task) {
    return RunTaskToEnd(app, std::move(task), {.frame = NetworkFrame});
}

struct TestUser {
    std::string id;
    std::string token;
};

// Makes `user` the logged-in user: its id in the user data context, its token in the REST gateway.
void ActAs(const TestUser& user);
// Signs up a fresh phone number through the REST gateway (already pointed at the development server; OTP
// 123456); nothing on failure.
std::optional<TestUser> LogInNewUser(App& app);

// A fresh data folder for the preference stores, removed again by the destructor.
class TempDataFolder {
  public:
    TempDataFolder();
    ~TempDataFolder();
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

  private:
    TempFolder folder_{"zt-conn"};
};

}  // namespace zt::test
