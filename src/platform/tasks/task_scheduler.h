#pragma once

#include <coroutine>
#include <memory>
#include <vector>

namespace rt {

class RoutineRunner;

namespace detail {
class FrameWait;
class RoutineState;
class TaskPromiseBase;
}  // namespace detail

// Resumes awaiting coroutine tasks and frame routines once per frame, in the engine's task phase (after
// the updates and the framework managers, before the late updates). Main thread only: no threads, no locks.
// The engine owns one (Engine::tasks()); destroying it frees, without resuming them, every suspended task
// frame nobody owns and every routine still running.
class TaskScheduler {
public:
    TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;
    ~TaskScheduler();

    // The running engine's scheduler, or null.
    static TaskScheduler* Current();

    // The task phase. In order: continuations posted since the last tick, waits parked before this tick
    // whose condition now holds, routines whose wait is over, then whatever those posted meanwhile.
    // Waits parked during a tick are first tested at the next one.
    void Tick();

    // Runs `continuation` in the task phase: later in the current tick when called from inside one, else
    // in the next tick. Completion sources resume their awaiters this way, never inline.
    void Post(std::coroutine_handle<> continuation);

private:
    friend class detail::FrameWait;
    friend class detail::TaskPromiseBase;
    friend class RoutineRunner;

    void Park(detail::FrameWait* wait);
    void Unpark(detail::FrameWait* wait);
    void RunPosted();
    void PollWaits();
    void PollRoutines();

    // Routines, for their runner.
    void AddRoutine(std::shared_ptr<detail::RoutineState> routine);
    void StopRoutines(const RoutineRunner* runner);

    std::vector<std::coroutine_handle<>> posted_;
    std::vector<detail::FrameWait*> waits_;     // polled by this tick; entries of resumed waits are nulled
    std::vector<detail::FrameWait*> incoming_;  // parked since the current or last tick began
    std::vector<std::shared_ptr<detail::RoutineState>> routines_;
    detail::TaskPromiseBase* liveTasks_ = nullptr;  // intrusive list of every live task frame
    bool tearingDown_ = false;
};

}  // namespace rt
