#include "platform/tasks/task_scheduler.h"

#include <algorithm>

#include "platform/tasks/frame_waits.h"
#include "platform/tasks/routine.h"
#include "platform/tasks/task.h"

namespace rt {

namespace {
TaskScheduler* currentScheduler = nullptr;
}  // namespace

TaskScheduler::TaskScheduler() {
    currentScheduler = this;
    // Room for a busy frame, so steady-state ticks never grow these.
    posted_.reserve(64);
    waits_.reserve(64);
    incoming_.reserve(64);
    routines_.reserve(32);
}

TaskScheduler::~TaskScheduler() {
    if (currentScheduler == this) currentScheduler = nullptr;
    tearingDown_ = true;
    // Routine frames first: tasks they hold are freed with them.
    for (const auto& routine : routines_) routine->Stop();
    routines_.clear();
    // Then every detached task frame; each may own (and so free) owned ones. Restart after each, since
    // freeing one unlinks any number of others.
    for (;;) {
        detail::TaskPromiseBase* detached = liveTasks_;
        while (detached != nullptr && !detached->detached_) detached = detached->next_;
        if (detached == nullptr) break;
        detached->frame_.destroy();
    }
    // Frames still owned elsewhere are freed by their owners; nothing will resume them.
    for (detail::TaskPromiseBase* task = liveTasks_; task != nullptr;) {
        detail::TaskPromiseBase* next = task->next_;
        task->scheduler_ = nullptr;
        task->prev_ = task->next_ = nullptr;
        task = next;
    }
    liveTasks_ = nullptr;
    for (detail::FrameWait* wait : waits_) {
        if (wait != nullptr) wait->scheduler_ = nullptr;
    }
    for (detail::FrameWait* wait : incoming_) wait->scheduler_ = nullptr;
}

TaskScheduler* TaskScheduler::Current() {
    return currentScheduler;
}

void TaskScheduler::Tick() {
    waits_.insert(waits_.end(), incoming_.begin(), incoming_.end());
    incoming_.clear();
    RunPosted();
    PollWaits();
    PollRoutines();
    RunPosted();
}

void TaskScheduler::Post(std::coroutine_handle<> continuation) {
    if (!tearingDown_ && continuation) posted_.push_back(continuation);
}

void TaskScheduler::Park(detail::FrameWait* wait) {
    incoming_.push_back(wait);
}

void TaskScheduler::Unpark(detail::FrameWait* wait) {
    // Nulled rather than erased: a tick may be walking waits_.
    std::replace(waits_.begin(), waits_.end(), wait, static_cast<detail::FrameWait*>(nullptr));
    std::erase(incoming_, wait);
}

void TaskScheduler::RunPosted() {
    // Index loop: continuations post more, which run in this same pass.
    for (std::size_t i = 0; i < posted_.size(); ++i) {
        std::coroutine_handle<> continuation = posted_[i];
        continuation.resume();
    }
    posted_.clear();
}

void TaskScheduler::PollWaits() {
    for (std::size_t i = 0; i < waits_.size(); ++i) {
        detail::FrameWait* wait = waits_[i];
        if (wait == nullptr || !wait->Poll()) continue;
        waits_[i] = nullptr;
        wait->scheduler_ = nullptr;
        wait->awaiting_.resume();
    }
    std::erase(waits_, nullptr);
}

void TaskScheduler::PollRoutines() {
    // Routines started during this walk are appended past `count` and first stepped next tick.
    for (std::size_t i = 0, count = routines_.size(); i < count; ++i) {
        std::shared_ptr<detail::RoutineState> routine = routines_[i];  // alive while its body runs
        routine->StepIfDue();
    }
    std::erase_if(routines_, [](const auto& routine) { return !routine->IsRunning(); });
}

void TaskScheduler::AddRoutine(std::shared_ptr<detail::RoutineState> routine) {
    routines_.push_back(std::move(routine));
}

void TaskScheduler::StopRoutines(const RoutineRunner* runner) {
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        std::shared_ptr<detail::RoutineState> routine = routines_[i];
        if (routine->runner() == runner) routine->Stop();
    }
}

}  // namespace rt
