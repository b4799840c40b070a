#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/tasks/task.h"
#include "platform/tweening/ease.h"
#include "platform/tweening/tween_core.h"

namespace rt {

class Object;

// The setters and queries every tween handle shares; setters return the handle for chaining:
//     TweenLocalPosition(panel, inside, 1).SetEase(Ease::OutCubic).OnComplete([this] { ... });
// A handle stays safe after its tween ended: queries answer false, setters and Kill do nothing.
template <class Self>
class BasicTween {
public:
    Self& SetEase(Ease ease);
    // Seconds to wait before starting (the start value is read when it is over).
    Self& SetDelay(float seconds);
    // True: advance on unscaled time (runs at time scale 0). False (default): on game time.
    Self& SetUpdate(bool realTime);
    // The key TweenManager::Kill(target) finds it by. Transform tweens use their Transform*.
    Self& SetTarget(const void* target);
    // The tween dies quietly (no callbacks, target untouched) once `owner` is destroyed.
    Self& SetLink(Object* owner);
    // Runs once when the tween completes (not when it is killed without completing).
    Self& OnComplete(std::function<void()> callback);
    // Runs after every step that changed the value.
    Self& OnUpdate(std::function<void()> callback);

    // Still running (not completed, not killed).
    bool IsActive() const { return core_ && core_->IsActive(); }
    bool IsComplete() const { return core_ && core_->IsComplete(); }
    // Ends the tween; with `complete` it first jumps to its end values and fires OnComplete.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    // A task that completes (in a later task phase) once the tween completes or is killed.
    Task<void> WaitForEnd() const;

    explicit operator bool() const { return core_ != nullptr; }

protected:
    BasicTween() = default;
    explicit BasicTween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
    Self& self() { return static_cast<Self&>(*this); }

    std::shared_ptr<detail::TweenCore> core_;
};

// A handle to one tween. The TweenManager keeps the tween running; the handle only observes and steers it.
class Tween : public BasicTween<Tween> {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : BasicTween(std::move(core)) {}

private:
    friend class Sequence;
};

extern template class BasicTween<Tween>;

}  // namespace rt
