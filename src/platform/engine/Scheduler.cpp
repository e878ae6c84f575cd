/*
 * Parks suspended coroutines in a list of waits and resumes them from the frame loop. An awaiter
 * hands its handle to the current scheduler, Add ties the wait to the routine then running, and
 * Tick or WakeEarly later passes both to Resume, which runs the coroutine to its next suspension
 * or its end. BeginFrame has to come before the frame's waits are added, since due times and frame
 * numbers are taken from its clock. Waits refer to routines weakly, so a pending wait does not
 * keep one alive.
 */
#include "platform/engine/Scheduler.h"

#include <algorithm>
#include <string>

#include "platform/engine/RoutineState.h"
#include "platform/log/Log.h"

namespace zt {
namespace {
Scheduler* g_current = nullptr;
// The routine whose code is running now, set by Resume; Add reads it to learn whom a new wait
// belongs to.
std::shared_ptr<Routine> g_currentRoutine;
}  // namespace

Scheduler::Scheduler() : previous_(g_current) {
    g_current = this;
}

Scheduler::~Scheduler() {
    if (g_current == this) g_current = previous_;
}

Scheduler* Scheduler::Current() {
    return g_current;
}

void Scheduler::Resume(const std::shared_ptr<Routine>& routine, std::coroutine_handle<> handle) {
    if (!routine || routine->finished_ || routine->stopped_ || !handle) return;
    // One routine can wake another while it runs, so the outer one is put back afterwards;
    // otherwise its next wait would be tied to the wrong routine.
    auto previous = std::move(g_currentRoutine);
    g_currentRoutine = routine;
    routine->running_ = true;
    handle.resume();
    routine->running_ = false;
    g_currentRoutine = std::move(previous);

    // The end is judged by the routine's root task, not by `handle`, which need not be the same
    // coroutine.
    auto root = routine->task_.GetHandle();
    if (root && root.done()) {
        if (auto error = root.promise().exception) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                Log::Error(std::string("Routine ended by an exception: ") + e.what());
            } catch (...) {
                Log::Error("Routine ended by an unknown exception");
            }
        }
        routine->finished_ = true;
        routine->task_.Reset();
    } else if (routine->stopped_) {
        // A stop asked for while the routine ran is carried out here, because a coroutine frame
        // may be destroyed only while it is suspended.
        routine->finished_ = true;
        routine->task_.Reset();
    }
}

void Scheduler::Add(WaitEntry entry) {
    // With no current routine the weak pointer stays empty, and the next Tick drops the entry.
    entry.routine = g_currentRoutine;
    if (!g_currentRoutine) {
        Log::Error("A wait was awaited outside any routine; it will never resume");
    }
    waits_.push_back(std::move(entry));
}

void Scheduler::AddTimed(std::coroutine_handle<> handle, double seconds, bool realtime) {
    WaitEntry entry{.handle = handle, .kind = realtime ? Kind::Realtime : Kind::Timed};
    // Counted from the start of the frame, not from the moment of the call: at time 12.0 a wait of
    // 1.5 s is due at 13.5.
    entry.due = (realtime ? unscaledTime_ : time_) + seconds;
    Add(std::move(entry));
}

void Scheduler::AddNextFrame(std::coroutine_handle<> handle) {
    Add(WaitEntry{.handle = handle, .kind = Kind::NextFrame, .frame = frame_});
}

void Scheduler::AddPredicate(std::coroutine_handle<> handle, std::function<bool()> predicate) {
    Add(WaitEntry{.handle = handle, .kind = Kind::Predicate, .frame = frame_, .predicate = std::move(predicate)});
}

bool Scheduler::WakeEarly(std::coroutine_handle<> handle) {
    auto it = std::find_if(waits_.begin(), waits_.end(),
                           [handle](const WaitEntry& e) { return e.kind == Kind::Predicate && e.handle == handle; });
    if (it == waits_.end()) return false;  // not waiting (or being ticked now, which checks the condition itself)
    auto routine = it->routine.lock();
    if (!routine || routine->Finished() || routine->Stopped()) {
        waits_.erase(it);
        return false;
    }
    try {
        if (!it->predicate()) return false;
    } catch (...) {
        Log::Error("A wait condition threw; the routine is stopped");
        routine->Stop();
        waits_.erase(it);
        return false;
    }
    // Erased before resuming, because the routine may add a new wait, which can reallocate the
    // list and invalidate `it`.
    waits_.erase(it);
    Resume(routine, handle);
    return true;
}

std::optional<double> Scheduler::SecondsToNextTimer(double timeScale) const {
    std::optional<double> best;
    for (const auto& entry : waits_) {
        double seconds = 0;
        if (entry.kind == Kind::Realtime) {
            seconds = entry.due - unscaledTime_;
        } else if (entry.kind == Kind::Timed) {
            if (!(timeScale > 0)) continue;  // paused game time: never due by waiting
            // Game time runs `timeScale` times as fast as real time: 3 s left at scale 2 is 1.5
            // real seconds.
            seconds = (entry.due - time_) / timeScale;
        } else {
            continue;
        }
        auto routine = entry.routine.lock();
        if (!routine || routine->Finished() || routine->Stopped()) continue;
        if (!best || seconds < *best) best = seconds;
    }
    // An overdue wait gives a negative remainder, reported as 0.
    if (best) best = std::max(0.0, *best);
    return best;
}

void Scheduler::BeginFrame(double time, double unscaledTime, uint64_t frame) {
    time_ = time;
    unscaledTime_ = unscaledTime;
    frame_ = frame;
}

void Scheduler::Tick() {
    const double time = time_, unscaledTime = unscaledTime_;
    const uint64_t frame = frame_;
    ticking_.clear();
    // The swap leaves the live list empty, so resumed routines can add waits without disturbing
    // this loop; those are first examined by the next Tick.
    ticking_.swap(waits_);
    for (auto& entry : ticking_) {
        auto routine = entry.routine.lock();
        if (!routine || routine->Finished() || routine->Stopped()) continue;
        bool ready = false;
        switch (entry.kind) {
            // A small tolerance, so that ten frames of 0.1 s end a wait of 1 s despite rounding.
            case Kind::Timed:
                ready = time + 1e-7 >= entry.due;
                break;
            case Kind::Realtime:
                ready = unscaledTime + 1e-7 >= entry.due;
                break;
            case Kind::NextFrame:
                // A wait added in frame 7 is not ready before frame 8, even if Tick runs later in
                // frame 7.
                ready = frame > entry.frame;
                break;
            case Kind::Predicate:
                try {
                    ready = frame > entry.frame && entry.predicate();
                } catch (...) {
                    Log::Error("A wait condition threw; the routine is stopped");
                    routine->Stop();
                    // Continues the outer loop, so the entry is not put back.
                    continue;
                }
                break;
        }
        if (ready) {
            Resume(routine, entry.handle);
        } else {
            waits_.push_back(std::move(entry));
        }
    }
    ticking_.clear();
}

// --- awaiters ---

bool WaitAwaiter::await_suspend(std::coroutine_handle<> handle) const {
    Scheduler* scheduler = Scheduler::Current();
    // Returning false from await_suspend resumes the coroutine at once, so without a scheduler the
    // wait ends immediately.
    if (!scheduler) return false;
    scheduler->AddTimed(handle, seconds, realtime);
    return true;
}

bool NextFrameAwaiter::await_suspend(std::coroutine_handle<> handle) const {
    Scheduler* scheduler = Scheduler::Current();
    if (!scheduler) return false;
    scheduler->AddNextFrame(handle);
    return true;
}

bool WaitUntilAwaiter::await_suspend(std::coroutine_handle<> handle) {
    Scheduler* scheduler = Scheduler::Current();
    if (!scheduler) return false;
    scheduler->AddPredicate(handle, std::move(predicate));
    return true;
}

}  // namespace zt
