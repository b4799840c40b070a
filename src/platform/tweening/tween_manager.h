#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace rt {

namespace detail {
class TweenCore;
}

// Advances every running tween and timer once per frame, after the late updates (so end values stand for
// rendering). A tween made during a frame first advances in the next frame's tween phase, so one of
// duration d completes at the first tween phase at which d seconds have passed since it was made; it then
// lands exactly on its end value. Callbacks may start and kill tweens at any time: tweens are unlinked
// lazily after the walk, and new ones wait for the next frame. An error from a tween's setter or
// callback ends that tween and is reported as the engine hook error "Tween: <message>".
// The engine owns one (Engine::tweens()).
class TweenManager {
public:
    TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager();

    // The running engine's manager, or null; Require() throws std::logic_error instead of answering null.
    static TweenManager* Current();
    static TweenManager& Require();

    // Game-time tweens advance by `deltaTime` (they stand still at time scale 0), real-time ones by
    // `unscaledDeltaTime` (s).
    void Tick(float deltaTime, float unscaledDeltaTime);

    // Kills every running tween with this target key (sequences' children excepted) and answers how many.
    // With `complete` each first jumps to its end values and fires its OnComplete. A null key matches none.
    int Kill(const void* target, bool complete = false);

    // Running tweens, sequences counted once (tests and the debug console).
    std::size_t ActiveCount() const;

    // Starts running a tween (the factories call this).
    void Add(std::shared_ptr<detail::TweenCore> tween);

private:
    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
};

}  // namespace rt
