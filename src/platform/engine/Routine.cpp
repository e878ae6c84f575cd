/*
 * Starts, tracks and stops the routines of one owner. StartRoutine runs a task through
 * Scheduler::Resume up to its first suspension; later resumptions reach it through the shared
 * Routine state. Stop destroys the frame at once, or only flags a routine that is running and
 * leaves the destruction to Scheduler::Resume.
 */
#include "platform/engine/Routine.h"

#include <algorithm>

#include "platform/engine/RoutineState.h"
#include "platform/engine/Scheduler.h"

namespace zt {

void Routine::Stop() {
    if (finished_) return;
    stopped_ = true;
    if (!running_) {
        finished_ = true;
        task_.Reset();
    }
}

bool RoutineHandle::Running() const {
    auto routine = routine_.lock();
    return routine && !routine->Finished() && !routine->Stopped();
}

RoutineOwner::~RoutineOwner() {
    StopAllRoutines();
}

RoutineHandle RoutineOwner::StartRoutine(Task<void> task) {
    // Finished routines stay listed until the next start sweeps them out.
    std::erase_if(routines_, [](const auto& routine) { return routine->Finished(); });
    if (!task.Valid()) return {};
    auto handle = task.GetHandle();
    auto routine = std::make_shared<Routine>(std::move(task));
    // Listed before its first run, so the task's own code can already stop it through the owner.
    routines_.push_back(routine);
    Scheduler::Resume(routine, handle);
    return RoutineHandle(routine);
}

void RoutineOwner::StopRoutine(const RoutineHandle& handle) {
    auto routine = handle.Lock();
    if (!routine) return;
    auto it = std::find(routines_.begin(), routines_.end(), routine);
    if (it == routines_.end()) return;  // not ours
    routine->Stop();
    routines_.erase(it);
}

void RoutineOwner::StopAllRoutines() {
    // The list is moved out first, because destroying frames runs destructors that may call back
    // into this owner.
    auto routines = std::move(routines_);
    routines_.clear();
    for (auto& routine : routines) routine->Stop();
}

size_t RoutineOwner::RunningRoutineCount() const {
    return std::count_if(routines_.begin(), routines_.end(),
                         [](const auto& routine) { return !routine->Finished() && !routine->Stopped(); });
}

}  // namespace zt
