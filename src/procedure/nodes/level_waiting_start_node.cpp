/*
 * Turns the first touch into the start of the race. The node does nothing per frame: OnEnter
 * subscribes to the touch event, whose handler swaps the forms, makes the bus drivable, starts the
 * measurements and leaves. OnExit then drops the subscription, so a visit starts one race.
 */
#include "procedure/nodes/level_waiting_start_node.h"

#include <memory>

#include "bus/bus_engine.h"
#include "bus/bus_stop.h"
#include "bus/player_bus_entity.h"
#include "core/events/on_level_race_started_event_args.h"
#include "core/events/on_player_touch_down_event_args.h"
#include "core/framework.h"
#include "core/system_base.h"
#include "data/save/game_data_system.h"
#include "entity/entity_component_pool.h"
#include "level/level_bus_system.h"
#include "level/level_timer_system.h"
#include "platform/engine/engine_log.h"
#include "platform/framework/event_manager.h"
#include "platform/physics/rigidbody.h"
#include "quality/quality_system.h"
#include "services/report_event_system.h"
#include "ui/forms/game_interface_form.h"
#include "ui/forms/home_form.h"
#include "ui/ui_utility.h"

namespace Game::VisualProcedure {

void LevelWaitingStartNode::OnEnter() {
    rt::EngineLog().debug("enter");
    Framework::EventComponent()->Subscribe(OnPlayerTouchDownEventArgs::UniqueId(),
                                           rt::EventHandler::Bind(this, &LevelWaitingStartNode::OnTouchDown));
}

void LevelWaitingStartNode::OnExit() {
    // Later touches only drive the bus.
    Framework::EventComponent()->Unsubscribe(OnPlayerTouchDownEventArgs::UniqueId(),
                                             rt::EventHandler::Bind(this, &LevelWaitingStartNode::OnTouchDown));
}

// The event's data is not read; a touch anywhere that raises it will do.
void LevelWaitingStartNode::OnTouchDown(void* /*sender*/, rt::GameEventArgs& /*e*/) {
    StartGame();
}

void LevelWaitingStartNode::StartGame() {
    UIUtility::CloseForm(HomeForm::UniqueId());
    UIUtility::OpenForm(GameInterfaceForm::UniqueId());
    rt::EngineLog().debug("StartGame");

    PlayerBusEntity* bus = LevelBusSystem::Get()->PlayerBusEntity();
    bus->AddComponent(EntityComponentPool<BusEngine>::Make());
    bus->AddComponent(std::make_shared<BusStop>());
    // A kinematic body ignores forces, so physics can drive the bus only from here on, with its
    // engine and stop components already added.
    bus->Rigidbody()->SetIsKinematic(false);
    // Created anew for each race; LoadNextLevelNode removes it again.
    SystemBase::Create<LevelTimerSystem>()->StartWatch();
    QualitySystem::Get()->StartRecordAverageFrameRate();
    // Fired after the bus components and the timer are set up, so listeners can count on both.
    Framework::EventComponent()->Fire(this, OnLevelRaceStartedEventArgs::Create());

    const GameDataSystem* data = GameDataSystem::Get();
    // Reports one above PassLevel(): a value of 4 is sent as 5.
    ReportEventSystem::Get()->ReportStartGame(data->PassLevel() + 1, data->PlayCount());
    // Runs OnExit, so the handler unsubscribes while still being called.
    ExitProcedure(0);
}

}  // namespace Game::VisualProcedure
