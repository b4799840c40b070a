#pragma once

#include <cstdint>

namespace rt {

// The engine's clocks, read by the game. Inside a fixed step deltaTime() answers the fixed step.
// Scaled time stops at a zero time scale; unscaled time is the wall clock in a window and the
// simulated clock in a headless run.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    // The real time one fixed step stands for at the current time scale.
    static float fixedUnscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static double time();
    static double unscaledTime();
    static std::int64_t frameCount();
    static bool inFixedTimeStep();
};

// The clock state the engine advances; Time reads the current engine's copy.
struct Clock {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace rt
