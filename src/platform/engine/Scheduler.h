#pragma once
// The Scheduler resumes suspended routines: timed waits, next-frame waits and predicate waits. It belongs to the
// App and is ticked once per frame; awaiters find it through Scheduler::Current(). A wait whose routine has been
// stopped or whose owner is gone is dropped without resuming anything. Main thread only.
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zt {

class Routine;

class Scheduler {
  public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The scheduler of the running App (the last one constructed and not yet destroyed).
    static Scheduler* Current();

    // Sets the clock of the frame that begins (before anything of the frame runs, so a wait started in Start or
    // Update counts from this frame).
    void BeginFrame(double time, double unscaledTime, uint64_t frame);
    // Resumes the routines whose wait is over.
    void Tick();

    void AddTimed(std::coroutine_handle<> handle, double seconds, bool realtime);
    void AddNextFrame(std::coroutine_handle<> handle);
    void AddPredicate(std::coroutine_handle<> handle, std::function<bool()> predicate);
    // Resumes now the routine that waits with `handle` on a condition, if it still waits and its condition holds
    // (a callback that made it true calls this, so the routine need not wait for the next frame); true if resumed.
    bool WakeEarly(std::coroutine_handle<> handle);

    // Resumes `handle` on behalf of `routine`, then finishes the routine's bookkeeping (end, stop, errors).
    static void Resume(const std::shared_ptr<Routine>& routine, std::coroutine_handle<> handle);

    // Real seconds until the earliest timed wait is due (scaled waits run at `timeScale`); nothing when no timed
    // wait is pending. Next-frame and condition waits are polled by every frame, however far apart.
    [[nodiscard]] std::optional<double> SecondsToNextTimer(double timeScale) const;

  private:
    enum class Kind { Timed, Realtime, NextFrame, Predicate };
    struct WaitEntry {
        std::weak_ptr<Routine> routine;
        std::coroutine_handle<> handle;
        Kind kind;
        double due = 0;
        uint64_t frame = 0;
        std::function<bool()> predicate;
    };
    void Add(WaitEntry entry);

    std::vector<WaitEntry> waits_;
    std::vector<WaitEntry> ticking_;
    double time_ = 0, unscaledTime_ = 0;
    uint64_t frame_ = 0;
    Scheduler* previous_ = nullptr;
};

}  // namespace zt
