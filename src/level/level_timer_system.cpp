/*
 * Adds frame time to the race watch, to the bus control's hold time and to the tap report
 * countdown. The watch runs first in each update, so it has advanced even when the rest of the
 * update returns early or throws.
 */
#include "level/level_timer_system.h"

#include "bus/bus_player_control_input.h"
#include "bus/player_bus_entity.h"
#include "core/game_logic_exception.h"
#include "data/save/game_data_system.h"
#include "level/level_bus_system.h"
#include "services/report_event_system.h"

namespace Game {

void LevelTimerSystem::StartWatch() {
    timerRunning = true;
    racingSeconds = 0;
    realRacingSeconds = 0;
}

void LevelTimerSystem::StopWatch(float& elapseSeconds, float& realElapseSeconds) {
    timerRunning = false;
    elapseSeconds = racingSeconds;
    realElapseSeconds = realRacingSeconds;
}

void LevelTimerSystem::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    GameSystem::OnUpdate(elapseSeconds, realElapseSeconds);
    if (timerRunning) {
        racingSeconds += elapseSeconds;
        realRacingSeconds += realElapseSeconds;
    }

    // Registered only once the bus is ready, so the bus system and its bus are there.
    const LevelBusSystem* busSystem = LevelBusSystem::Get();
    Game::PlayerBusEntity* bus = busSystem != nullptr ? busSystem->PlayerBusEntity() : nullptr;
    if (bus == nullptr) throw GameLogicException("LevelTimerSystem needs LevelBusSystem and its bus");
    auto* control = bus->GetComponent<BusPlayerControlInput>(BusPlayerControlInput::UniqueId());
    // Leaves before tapTime is advanced, so the report countdown stands still as long as the
    // control is absent.
    if (control == nullptr) return;
    if (control->IsTouching()) control->HoldTime += elapseSeconds;

    tapTime += elapseSeconds;
    if (tapTime < TapReportInterval) return;
    // Starts again from 0 and drops the overshoot: a report at 5.02 s puts the next one at least 5
    // s later. Cleared before the report, so one that throws is retried after a full interval with
    // TapCount kept.
    tapTime = 0;
    if (ReportEventSystem* report = ReportEventSystem::Get()) {
        const GameDataSystem& data = ReportEventSystem::RequireGameData();
        report->ReportPlayerTap(data.PassLevel() + 1, data.PlayCount(), control->TapCount);
    }
    // Also reset when there is no report system, so those touches are dropped and not carried into
    // a later report.
    control->TapCount = 0;
}

}  // namespace Game
