#pragma once
// Routines are tasks started on an owner. A RoutineOwner (every Node, and any long-lived service that needs its
// own routines) keeps its routines alive and destroys them when it is destroyed or when StopRoutine /
// StopAllRoutines is called; a stopped routine never resumes. Stopping a routine from inside itself is allowed:
// it ends at its next suspension. Main thread only.
#include <memory>
#include <vector>

#include "platform/engine/Task.h"

namespace zt {

class Routine;

// A weak handle to a started routine, for StopRoutine.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<Routine> routine) : routine_(std::move(routine)) {}
    [[nodiscard]] bool Running() const;
    [[nodiscard]] std::shared_ptr<Routine> Lock() const { return routine_.lock(); }

  private:
    std::weak_ptr<Routine> routine_;
};

class RoutineOwner {
  public:
    RoutineOwner() = default;
    RoutineOwner(const RoutineOwner&) = delete;
    RoutineOwner& operator=(const RoutineOwner&) = delete;
    virtual ~RoutineOwner();

    // Starts the task now: it runs until its first suspension before this returns.
    RoutineHandle StartRoutine(Task<void> task);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();
    [[nodiscard]] size_t RunningRoutineCount() const;

  private:
    std::vector<std::shared_ptr<Routine>> routines_;
};

}  // namespace zt
