#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/engine/object.h"
#include "platform/tasks/completion_source.h"
#include "platform/tweening/ease.h"

namespace rt::detail {

// The state and timing every tween shares. Time runs from the first frame after the tween was made: its
// delay first, then its duration. Values tweens change are captured when the delay is over (so a tween
// starts from wherever its target is then) and land exactly on the end value at completion.
class TweenCore {
public:
    enum class State { Playing, Completed, Killed };

    explicit TweenCore(double duration);
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;
    virtual ~TweenCore() = default;

    bool IsActive() const { return state_ == State::Playing; }
    bool IsComplete() const { return state_ == State::Completed; }

    // Standalone tweens: the manager adds each frame's delta (s).
    void Advance(double seconds);
    // Goes to `time` seconds after the start of the delay: applies the value, fires OnUpdate, and at the
    // end completes (OnComplete). A tween whose linked object is gone dies quietly instead.
    void Goto(double time);
    // Jumps to the end values and completes, firing OnComplete.
    void Complete() { Goto(Span()); }
    // Ends without touching the target and without callbacks.
    void Kill();
    // Completes when the tween completes or is killed.
    rt::Task<void> WaitForEnd();

    // Delay plus duration (s).
    double Span() const { return delay + Duration(); }

    Ease ease = Ease::Default;
    double delay = 0;       // s before the tween starts
    bool realTime = false;  // unscaled time instead of game time
    const void* target = nullptr;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
    std::int64_t createdFrame = 0;  // first advanced in the frame after this one
    bool nested = false;            // driven by a sequence, not by the manager

    void SetLink(Object* owner);

protected:
    virtual double Duration() const { return duration_; }
    // The delay is over: capture start values.
    virtual void OnStart() {}
    // Shows the tween `time` seconds into its duration (`time` is the duration when `atEnd`).
    virtual void Play(double time, bool atEnd) = 0;
    // Lets go of getters, setters and children once the tween is over.
    virtual void Release() {}

private:
    // Marks the span in which the tween's own value and callbacks run.
    struct SteppingScope {
        explicit SteppingScope(bool& flag) : flag_(flag) { flag_ = true; }
        SteppingScope(const SteppingScope&) = delete;
        SteppingScope& operator=(const SteppingScope&) = delete;
        ~SteppingScope() { flag_ = false; }
        bool& flag_;
    };

    void Finish(State state);
    bool IsLinkBroken() const { return linked_ && link_.Get() == nullptr; }

    double duration_;
    double elapsed_ = 0;
    State state_ = State::Playing;
    bool started_ = false;
    bool stepping_ = false;
    WeakRef<Object> link_;
    bool linked_ = false;
    std::optional<CompletionSource<>> ended_;
};

}  // namespace rt::detail
