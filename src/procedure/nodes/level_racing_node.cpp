#include "procedure/nodes/level_racing_node.h"

#include "bus/bus_player_control_input.h"
#include "bus/player_bus_entity.h"
#include "core/events/on_player_reach_finish_line_event_args.h"
#include "core/framework.h"
#include "level/level_bus_system.h"
#include "platform/framework/event_manager.h"
#include "platform/tweening/sequence.h"

namespace Game::VisualProcedure {

namespace {

constexpr float kOutcomeDelaySeconds = 1;  // game time from the finish to reading the outcome

}  // namespace

void LevelRacingNode::OnEnter() {
    Framework::EventComponent()->Subscribe(OnPlayerReachFinishLineEventArgs::UniqueId(),
                                           rt::EventHandler::Bind(this, &LevelRacingNode::OnFinish));
}

void LevelRacingNode::OnExit() {
    Framework::EventComponent()->Unsubscribe(OnPlayerReachFinishLineEventArgs::UniqueId(),
                                             rt::EventHandler::Bind(this, &LevelRacingNode::OnFinish));
}

void LevelRacingNode::OnFinish(void* /*sender*/, rt::GameEventArgs& e) {
    if (dynamic_cast<OnPlayerReachFinishLineEventArgs*>(&e) == nullptr) return;
    // A crash after the last stop sends a second finish; the race has ended already.
    if (finishSeen) return;
    finishSeen = true;
    LevelBusSystem::Get()->PlayerBusEntity()->RemoveComponent(BusPlayerControlInput::UniqueId());
    // The outcome may still change during the delay (a crash on the way in): read it when it ends.
    rt::DelayedCall(kOutcomeDelaySeconds, [this, owner = Owner()] {
        if (owner.IsGone()) return;
        ExitProcedure(LevelBusSystem::Get()->WinOrLose ? 0 : 1);
    });
}

}  // namespace Game::VisualProcedure
