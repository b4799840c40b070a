/*
 * Each handle call is forwarded to the core that the handle shares with whoever runs the tween,
 * and an empty handle skips the work but still returns itself for chaining. The template bodies
 * are kept in this source file, so the two instantiations at its end are what other sources link
 * against.
 */
#include "platform/tweening/tween.h"

#include "platform/tweening/sequence.h"

namespace rt {

template <class Self>
Self& BasicTween<Self>::SetEase(Ease ease) {
    if (core_) core_->ease = ease;
    return self();
}

template <class Self>
Self& BasicTween<Self>::SetDelay(float seconds) {
    if (core_) core_->delay = seconds < 0 ? 0 : seconds;
    return self();
}

template <class Self>
Self& BasicTween<Self>::SetUpdate(bool realTime) {
    if (core_) core_->realTime = realTime;
    return self();
}

template <class Self>
Self& BasicTween<Self>::SetTarget(const void* target) {
    if (core_) core_->target = target;
    return self();
}

template <class Self>
Self& BasicTween<Self>::SetLink(Object* owner) {
    if (core_) core_->SetLink(owner);
    return self();
}

template <class Self>
Self& BasicTween<Self>::OnComplete(std::function<void()> callback) {
    // Finish empties both callbacks, so one stored after the end would never run and would only
    // keep its captures alive.
    if (core_ && core_->IsActive()) core_->onComplete = std::move(callback);
    return self();
}

template <class Self>
Self& BasicTween<Self>::OnUpdate(std::function<void()> callback) {
    if (core_ && core_->IsActive()) core_->onUpdate = std::move(callback);
    return self();
}

template <class Self>
void BasicTween<Self>::Kill(bool complete) {
    if (!core_) return;
    // Held for the call: a callback may drop the handle the caller used.
    std::shared_ptr<detail::TweenCore> core = core_;
    if (complete) {
        core->Complete();
    } else {
        core->Kill();
    }
}

template <class Self>
Task<void> BasicTween<Self>::WaitForEnd() const {
    if (core_) return core_->WaitForEnd();
    // An empty handle has nothing to wait for, so the caller gets an already completed task
    // instead of one that never ends.
    CompletionSource<> ended;
    ended.TrySetResult();
    return ended.Task();
}

template class BasicTween<Tween>;
template class BasicTween<Sequence>;

}  // namespace rt
