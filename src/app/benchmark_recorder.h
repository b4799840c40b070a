#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine_loop.h"

namespace Game::App {

class PlaySession;

// What --benchmark measures of a run, on the wall clock beside the game's simulated one:
// - every frame's wall time (ms): from one frame's input phase to the next one's, so the frames
//   tile the run;
// - every fixed step's wall time (µs), through the engine's fixed-step observer;
// - heap allocations per frame in steady state: frames of a race that lie wholly after its first
//   2 s of game time and before its outcome is read. Levels load between races, so no frame of a
//   level load is among them; what a race builds as it goes (passengers, cars, analytics lines) is
//   part of playing and counts. The recorder's own allocations are left out;
// - the process's CPU time over the recorded frames (every thread, a software renderer's included);
// - the peak resident memory, and each race's result with its settlement.
// Attach after the play session, so that its input hook has run when a frame is closed and the
// frame is judged by what the session saw at its end. Main thread only; must not outlive the engine
// or the session. A run without --benchmark builds none and pays nothing.
class BenchmarkRecorder final : public rt::FixedStepObserver {
public:
    static constexpr double kSteadyAfterRaceStart = 2.0;  // game s

    BenchmarkRecorder(rt::Engine& engine, const PlaySession& session);
    ~BenchmarkRecorder() override;
    BenchmarkRecorder(const BenchmarkRecorder&) = delete;
    BenchmarkRecorder& operator=(const BenchmarkRecorder&) = delete;

    // Closes the last frame and stops recording. Call once the frames have run, before the session
    // goes; later frames are not recorded.
    void Stop();

    // The figures as one line of JSON (no newline): frames, frameMsP50/P95/P99/Max, fixedSteps,
    // fixedStepUsP99, steadyFrames, allocationsPerSteadyFrame (null when allocations are not counted
    // in this build or no frame was steady), peakRssKiB, wallSeconds, cpuSeconds, and results: per race level,
    // stage, outcome ("victory" or "fail"), seconds (as the result line prints them), then, once
    // settled, coins and passLevel.
    std::string Report() const;

    void FixedStepStarted() override;
    void FixedStepEnded() override;

private:
    using WallClock = std::chrono::steady_clock;

    struct RaceResult {
        int level = 0;
        int stage = 0;
        bool victory = false;
        double seconds = 0;
        std::optional<int> coins;  // once settled
        int passLevel = 0;
    };

    void OnFrameBoundary();
    void CloseFrame(WallClock::time_point now);
    void FollowSession();

    rt::Engine& engine_;
    const PlaySession& session_;
    rt::Engine::HookId hook_ = 0;
    bool stopped_ = false;

    std::vector<double> frameMillis_;
    std::vector<double> stepMicros_;
    std::optional<WallClock::time_point> frameStart_;
    WallClock::time_point firstFrameStart_;
    WallClock::time_point lastFrameEnd_;
    double cpuAtFirstFrame_ = 0;  // s, ProcessCpuSeconds
    double cpuAtLastFrameEnd_ = 0;
    WallClock::time_point stepStart_;
    std::uint64_t allocationsAtFrameStart_ = 0;
    std::uint64_t ownAllocations_ = 0;  // the recorder's own, inside the current frame

    std::optional<double> raceStart_;  // game s when the running race was first seen
    bool steadyAtFrameStart_ = false;  // the race had run kSteadyAfterRaceStart when the frame began
    std::int64_t steadyFrames_ = 0;
    std::uint64_t steadyAllocations_ = 0;

    std::vector<RaceResult> results_;
    bool resultTaken_ = false;
    int settlementsTaken_ = 0;
};

}  // namespace Game::App
