#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/tweening/tween.h"
#include "platform/tweening/tween_core.h"

namespace rt {

namespace detail {

// Drives tweens, intervals and callbacks on one timeline. A child's own delay counts inside its slot;
// its game- or real-time choice gives way to the sequence's.
class SequenceCore final : public TweenCore {
public:
    SequenceCore() : TweenCore(0) {}

    // Each places its item at the end of the timeline so far.
    void Append(std::shared_ptr<TweenCore> tween);
    void AppendInterval(double seconds);
    void AppendCallback(std::function<void()> callback);
    // Places the tween at the start of the last item placed.
    void Join(std::shared_ptr<TweenCore> tween);

protected:
    double Duration() const override { return duration_; }
    void Play(double time, bool atEnd) override;
    void Release() override;

private:
    struct Item {
        double start;                      // s into the sequence
        std::shared_ptr<TweenCore> tween;  // or null for a callback
        std::function<void()> callback;
        bool fired = false;
    };

    void Place(std::shared_ptr<TweenCore> tween, double start);
    void CheckNotStarted() const;

    std::vector<Item> items_;
    double duration_ = 0;
    double lastStart_ = 0;
    bool playing_ = false;  // has been played at least once: the timeline is fixed
};

}  // namespace detail

// A timeline of tweens, intervals and callbacks run in order, as one tween. Build it right after creating
// it: adding items once it has started to play is an error (std::logic_error). Tweens put in a sequence are
// no longer run by the manager on their own, and TweenManager::Kill(target) does not see them.
class Sequence : public BasicTween<Sequence> {
public:
    Sequence() = default;

    Sequence& Append(const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& Join(const Tween& tween);

    // The same sequence seen as a plain tween (to append it to another sequence, or store it with others).
    operator Tween() const { return Tween(core_); }  // NOLINT(google-explicit-constructor)

private:
    friend Sequence CreateSequence();
    explicit Sequence(std::shared_ptr<detail::SequenceCore> core);
    detail::SequenceCore& sequence() const;
};

extern template class BasicTween<Sequence>;

// A new, empty sequence, already running (an empty one completes in the next frame).
Sequence CreateSequence();

// A one-shot timer on game time: `callback` runs once, at the first tween phase at which `seconds` of game
// time have passed. A sequence holding an interval and a callback; kill it to cancel.
Sequence DelayedCall(float seconds, std::function<void()> callback);

}  // namespace rt
