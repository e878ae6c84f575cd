#pragma once
// Internal: the state of one started routine, shared by its owner and the scheduler's waits.
#include "platform/engine/Task.h"

namespace zt {

class Routine {
  public:
    explicit Routine(Task<void> task) : task_(std::move(task)) {}

    [[nodiscard]] bool Finished() const { return finished_; }
    [[nodiscard]] bool Running() const { return running_; }
    [[nodiscard]] bool Stopped() const { return stopped_; }
    // Ends the routine: its frame is destroyed now, or right after it suspends when it is running.
    void Stop();

  private:
    friend class Scheduler;
    Task<void> task_;
    bool running_ = false;
    bool stopped_ = false;
    bool finished_ = false;
};

}  // namespace zt
