/*
 * Starts and stops routines on behalf of one component. StartRoutine moves the frame into a shared
 * state held by both the scheduler and the returned handle, and runs the body up to its first
 * yield before returning.
 */
#include "platform/tasks/routine_runner.h"

#include <fmt/format.h>

#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/engine/game_object.h"
#include "platform/tasks/task_scheduler.h"

namespace rt {

RoutineRunner::~RoutineRunner() {
    StopAllRoutines();
}

RoutineHandle RoutineRunner::StartRoutine(Routine routine) {
    if (!routine) return {};
    if (!gameObject()->activeInHierarchy()) {
        throw std::logic_error(
            fmt::format("cannot start a routine on \"{0}\": the game object is inactive", name()));
    }
    TaskScheduler* scheduler = TaskScheduler::Current();
    if (scheduler == nullptr) throw std::logic_error("cannot start a routine: no engine is running");
    auto state = std::make_shared<detail::RoutineState>(std::exchange(routine.frame_, {}), this);
    // Registered before the first run, so a body that calls StopAllRoutines straight away is
    // already known to the scheduler.
    scheduler->AddRoutine(state);
    state->Resume();
    return RoutineHandle(std::move(state));
}

void RoutineRunner::StopRoutine(const RoutineHandle& handle) {
    // A handle from another runner is ignored.
    if (handle.state_ && handle.state_->runner() == this) handle.state_->Stop();
}

void RoutineRunner::StopAllRoutines() {
    if (TaskScheduler* scheduler = TaskScheduler::Current()) scheduler->StopRoutines(this);
}

void RoutineRunner::OnDisable() {
    // Disabling just this component lets its routines carry on; they stop when the object is
    // inactive.
    if (!gameObject()->activeInHierarchy()) StopAllRoutines();
}

void RoutineRunner::OnDestroy() {
    StopAllRoutines();
}

}  // namespace rt
