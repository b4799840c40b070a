#include "platform/tweening/tween_manager.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "platform/engine/engine_loop.h"
#include "platform/engine/time.h"
#include "platform/tweening/tween_core.h"

namespace rt {

namespace {
TweenManager* currentManager = nullptr;

bool IsDone(const std::shared_ptr<detail::TweenCore>& tween) {
    return !tween->IsActive() || tween->nested;
}
}  // namespace

TweenManager::TweenManager() {
    currentManager = this;
    tweens_.reserve(128);  // a busy screen's worth, so steady-state ticks never grow it
}

TweenManager::~TweenManager() {
    if (currentManager == this) currentManager = nullptr;
}

TweenManager* TweenManager::Current() {
    return currentManager;
}

TweenManager& TweenManager::Require() {
    if (currentManager == nullptr) throw std::logic_error("tweens need a running engine");
    return *currentManager;
}

void TweenManager::Tick(float deltaTime, float unscaledDeltaTime) {
    const std::int64_t frame = Time::frameCount();
    // Index walk over the tweens present at the start; ones added meanwhile are appended past `count`.
    for (std::size_t i = 0, count = tweens_.size(); i < count; ++i) {
        detail::TweenCore* tween = tweens_[i].get();  // owned by the list until the sweep below
        if (IsDone(tweens_[i]) || tween->createdFrame >= frame) continue;
        try {
            tween->Advance(tween->realTime ? unscaledDeltaTime : deltaTime);
        } catch (const std::exception& e) {
            tween->Kill();
            if (Engine* engine = Engine::Current()) engine->ReportHookError("Tween", e.what());
        }
    }
    std::erase_if(tweens_, IsDone);
}

int TweenManager::Kill(const void* target, bool complete) {
    if (target == nullptr) return 0;
    int count = 0;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        std::shared_ptr<detail::TweenCore> tween = tweens_[i];  // callbacks may add tweens, moving the list
        if (IsDone(tween) || tween->target != target) continue;
        ++count;
        if (complete) {
            tween->Complete();
        } else {
            tween->Kill();
        }
    }
    return count;
}

std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !IsDone(t); }));
}

void TweenManager::Add(std::shared_ptr<detail::TweenCore> tween) {
    tweens_.push_back(std::move(tween));
}

}  // namespace rt
