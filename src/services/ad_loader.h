#pragma once

#include <cstdint>
#include <functional>
#include <utility>

namespace Game {

// Schedules the loads of one kind of advertisement with a doubling back-off: the first attempt after
// TryLoad starts 2 s later; after each consecutive failure the next TryLoad waits twice as long (4 s,
// 8 s, …); a success brings the wait back to 2 s. The wait counts down only in Update, so it pauses
// while nobody updates the loader. No advertising provider is connected, so nothing creates one yet.
class AdLoader {
public:
    // `loadFunction` starts one load attempt with the provider; it receives the failures so far.
    explicit AdLoader(std::function<void(std::int32_t)> loadFunction)
        : loadFunction(std::move(loadFunction)) {}

    // Schedules an attempt 2^(failures + 1) seconds from now.
    void TryLoad();
    // Counts `deltaTime` (s) down; once the wait is over, starts the scheduled attempt, if any.
    void Update(float deltaTime);
    void OnLoadSuccess();
    // One more failure; the caller then calls TryLoad to schedule the next attempt.
    void OnLoadFailure();

    float NextLoadCountDown() const { return nextLoadCountDown; }
    std::int32_t RetryTimes() const { return retryTimes; }

private:
    std::function<void(std::int32_t)> loadFunction;
    float nextLoadCountDown = 0;  // s left before the next attempt
    std::int32_t retryTimes = 0;  // failed attempts since the last success
    bool needToLoad = false;      // an attempt is scheduled
};

}  // namespace Game
