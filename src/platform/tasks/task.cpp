/*
 * Ties each task frame to the scheduler and settles who frees it. Construction links the promise
 * into the scheduler's list. At the end OnFinished passes control to an awaiter, frees a detached
 * frame, or leaves the finished frame suspended until its Task calls Abandon.
 */
#include "platform/tasks/task.h"

#include "platform/tasks/task_errors.h"
#include "platform/tasks/task_scheduler.h"

namespace rt::detail {

TaskPromiseBase::TaskPromiseBase() : scheduler_(TaskScheduler::Current()) {
    if (scheduler_ == nullptr) return;
    next_ = scheduler_->liveTasks_;
    if (next_ != nullptr) next_->prev_ = this;
    scheduler_->liveTasks_ = this;
}

TaskPromiseBase::~TaskPromiseBase() {
    // The scheduler nulls this pointer and the links when it is torn down first, so there is then
    // no list to leave.
    if (scheduler_ == nullptr) return;
    if (prev_ != nullptr) {
        prev_->next_ = next_;
    } else {
        scheduler_->liveTasks_ = next_;
    }
    if (next_ != nullptr) next_->prev_ = prev_;
}

void TaskPromiseBase::unhandled_exception() noexcept {
    error_ = std::current_exception();
    canceled_ = IsCancellation(error_);
}

void TaskPromiseBase::Abandon() noexcept {
    if (frame_.done()) {
        // Copied out before destroy(), because error_ lives inside the frame.
        std::exception_ptr unseen = observed_ || canceled_ ? nullptr : error_;
        frame_.destroy();  // frees *this
        ReportUnobservedError(unseen);
        return;
    }
    if (scheduler_ != nullptr && !scheduler_->tearingDown_) {
        detached_ = true;
        return;
    }
    // Nothing can resume it anymore: free it now rather than leak it.
    frame_.destroy();
}

void TaskPromiseBase::BeginAwait() {
    if (awaited_) throw std::logic_error("a Task can be awaited only once");
    awaited_ = true;
}

void TaskPromiseBase::RethrowIfFailed() const {
    observed_ = true;
    if (error_) std::rethrow_exception(error_);
}

std::coroutine_handle<> TaskPromiseBase::OnFinished(std::coroutine_handle<> frame) noexcept {
    if (continuation_) return continuation_;
    if (detached_) {
        std::exception_ptr error = canceled_ ? nullptr : error_;
        frame.destroy();  // frees *this
        ReportUnobservedError(error);
    }
    // Control returns to whoever resumed the task; the frame stays at its final suspension, where
    // done() is true.
    return std::noop_coroutine();
}

}  // namespace rt::detail
