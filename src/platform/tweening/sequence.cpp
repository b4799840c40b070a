/*
 * Lays tweens, gaps and callbacks out on a timeline and plays them by position. While it is being
 * built, duration_ marks where the next appended item starts and lastStart_ where a joined one
 * does; Play then drives the items already reached. Sequence is a handle that forwards to a shared
 * SequenceCore and does nothing when empty.
 */
#include "platform/tweening/sequence.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/tasks/wait_condition.h"
#include "platform/tweening/tween_manager.h"

namespace rt {

namespace detail {

void SequenceCore::Append(std::shared_ptr<TweenCore> tween) {
    Place(std::move(tween), duration_);
}

void SequenceCore::AppendInterval(double seconds) {
    CheckNotStarted();
    // The gap counts as the last item, so a tween joined next starts together with it. Negative
    // lengths add nothing.
    lastStart_ = duration_;
    duration_ += std::max(seconds, 0.0);
}

void SequenceCore::AppendCallback(std::function<void()> callback) {
    CheckNotStarted();
    lastStart_ = duration_;
    // A callback takes no time: duration_ stays, and the next appended item starts at the same
    // position.
    items_.push_back(Item{duration_, nullptr, std::move(callback)});
}

void SequenceCore::Join(std::shared_ptr<TweenCore> tween) {
    Place(std::move(tween), lastStart_);
}

void SequenceCore::Place(std::shared_ptr<TweenCore> tween, double start) {
    CheckNotStarted();
    // Tested before anything changes, so a rejected tween leaves the sequence as it was. The
    // nested flag keeps a tween from being driven by two sequences.
    if (!tween || tween.get() == this || tween->nested || !tween->IsActive()) {
        throw std::logic_error("Sequence: only a running tween that is in no sequence can be added");
    }
    tween->nested = true;
    lastStart_ = start;
    // With duration_ at 0, appending a tween of span 2 and joining one of span 3 starts both at 0
    // and gives max(2, 3) = 3, where the next append begins.
    duration_ = std::max(duration_, start + tween->Span());
    items_.push_back(Item{start, std::move(tween), nullptr});
}

void SequenceCore::CheckNotStarted() const {
    if (playing_ || !IsActive())
        throw std::logic_error("Sequence: items can only be added before it starts playing");
}

void SequenceCore::Play(double time, bool atEnd) {
    // From the first call on, CheckNotStarted refuses new items, so items_ can't grow during the
    // walk below.
    playing_ = true;
    for (size_t i = 0; i < items_.size(); ++i) {
        Item& item = items_[i];
        const double local = time - item.start;
        if (!atEnd && local + kClockSlackSeconds < 0) continue;
        // Held locally: a callback may kill this sequence, which lets go of every item.
        if (item.tween) {
            std::shared_ptr<TweenCore> child = item.tween;
            child->Goto(atEnd ? child->Span() : local);
        } else if (!item.fired) {
            // Marked before the call, so playing again, even from inside the callback, doesn't run
            // it twice. The function is moved to a local because clearing items_ would otherwise
            // destroy it while it runs.
            item.fired = true;
            std::function<void()> callback = std::move(item.callback);
            if (callback) callback();
        }
        // Once the sequence is killed its items are gone, and `item` must not be touched again.
        if (!IsActive()) return;
    }
}

void SequenceCore::Release() {
    for (const Item& item : items_) {
        if (item.tween) item.tween->Kill();
    }
    items_.clear();
}

}  // namespace detail

Sequence::Sequence(std::shared_ptr<detail::SequenceCore> core) : BasicTween(std::move(core)) {}

// Dereferences core_, so callers test it first. The cast holds because the constructor takes only
// a SequenceCore.
detail::SequenceCore& Sequence::sequence() const {
    return static_cast<detail::SequenceCore&>(*core_);
}

Sequence& Sequence::Append(const Tween& tween) {
    if (core_) sequence().Append(tween.core_);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (core_) sequence().AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (core_) sequence().AppendCallback(std::move(callback));
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (core_) sequence().Join(tween.core_);
    return *this;
}

Sequence CreateSequence() {
    auto core = std::make_shared<detail::SequenceCore>();
    TweenManager::Require().Add(core);
    return Sequence(std::move(core));
}

Sequence DelayedCall(float seconds, std::function<void()> callback) {
    Sequence timer = CreateSequence();
    // The interval moves duration_ to `seconds`, so the callback lands at the end of the gap; a
    // negative delay puts it at 0.
    timer.AppendInterval(seconds).AppendCallback(std::move(callback));
    return timer;
}

}  // namespace rt
