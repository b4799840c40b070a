#pragma once

#include <cmath>
#include <cstdint>

#include "platform/engine/time.h"

namespace Game {

// Measures a load on the engine's unscaled clock (the wall clock in a window, the simulated one
// headless), so load times are reproducible in headless runs.
class LoadStopwatch {
public:
    void Start() { startSeconds = rt::Time::unscaledTime(); }
    // Whole milliseconds since Start.
    std::int64_t ElapsedMilliseconds() const {
        return static_cast<std::int64_t>(std::floor((rt::Time::unscaledTime() - startSeconds) * 1000.0 + kSlackMilliseconds));
    }

private:
    // Frame deltas such as 1/60 s sum a hair below whole milliseconds.
    static constexpr double kSlackMilliseconds = 1e-6;
    double startSeconds = 0;
};

}  // namespace Game
