/*
 * Keeps two process-wide callback lists and runs one of them when the App reports a pause or a
 * resume. Callers register shared pointers, and Awake connects the App's signal to the static
 * dispatcher.
 */
#include "startup/ApplicationPauseWatcher.h"

#include <algorithm>

#include "platform/engine/App.h"

namespace zt {
namespace {

void Remove(std::vector<ApplicationPauseWatcher::Callback>& list, const ApplicationPauseWatcher::Callback& cb) {
    // Compares the shared pointers, not the functions behind them, so the caller must keep the
    // pointer it registered.
    auto it = std::find(list.begin(), list.end(), cb);
    if (it != list.end()) list.erase(it);
}

void RunAll(const std::vector<ApplicationPauseWatcher::Callback>& list) {
    // The copy also holds a reference to each callback: one unregistered during the run still runs
    // this time.
    auto snapshot = list;  // a callback may register or unregister others
    for (const auto& cb : snapshot)
        if (cb && *cb) (*cb)();
}

}  // namespace

std::vector<ApplicationPauseWatcher::Callback>& ApplicationPauseWatcher::OnAppPauseCB() {
    static std::vector<Callback> list;
    return list;
}

std::vector<ApplicationPauseWatcher::Callback>& ApplicationPauseWatcher::OnAppUnPauseCB() {
    static std::vector<Callback> list;
    return list;
}

void ApplicationPauseWatcher::RegisterOnAppPauseCB(const Callback& cb) {
    if (cb) OnAppPauseCB().push_back(cb);
}
void ApplicationPauseWatcher::UnregisterOnAppPauseCB(const Callback& cb) {
    Remove(OnAppPauseCB(), cb);
}
void ApplicationPauseWatcher::RegisterOnAppUnPause(const Callback& cb) {
    if (cb) OnAppUnPauseCB().push_back(cb);
}
void ApplicationPauseWatcher::UnregisterOnAppUnPause(const Callback& cb) {
    Remove(OnAppUnPauseCB(), cb);
}

void ApplicationPauseWatcher::OnApplicationPause(bool paused) {
    RunAll(paused ? OnAppPauseCB() : OnAppUnPauseCB());
}

void ApplicationPauseWatcher::Awake() {
    // Without a current App nothing is connected.
    if (App* app = App::Current()) pause_ = app->onPause.Connect([](bool paused) { OnApplicationPause(paused); });
}

}  // namespace zt
