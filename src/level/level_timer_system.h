#pragma once

#include "core/game_system.h"

namespace Game {

// Measures a race and paces the touch reports. Created with the watch started when the race starts,
// stopped at win or loss, removed when the next level loads. Every frame while registered it also
// advances the bus control's HoldTime while a finger is down and, every 5 s of level time, reports the
// touches counted since the previous report (ReportPlayerTap; without GameDataSystem that update fails
// with the report's GameLogicException, as every report does) and resets the count. Without the bus's
// control component (after the finish or a crash) only the watch runs. Expects LevelBusSystem and its
// bus to exist while registered.
class LevelTimerSystem : public GameSystem<LevelTimerSystem> {
public:
    // Seconds of level time between two tap reports.
    static constexpr float TapReportInterval = 5;

    explicit LevelTimerSystem(CreateKey key) : GameSystem(key) {}

    // Seconds since the watch started: scaled by the time scale, and unscaled.
    float RacingSeconds() const { return racingSeconds; }
    float RealRacingSeconds() const { return realRacingSeconds; }

    // Runs the watch from 0.
    void StartWatch();
    // Stops the watch and answers both counters, which keep their values.
    void StopWatch(float& elapseSeconds, float& realElapseSeconds);

    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    float racingSeconds = 0;
    float realRacingSeconds = 0;
    bool timerRunning = false;
    float tapTime = 0;  // seconds of level time since the last tap report
};

}  // namespace Game
