/*
 * Compares the bus position with the level's box in every physics step. On the first step outside
 * it records the loss, queues the finish event and removes itself, so one attachment reports at
 * most once.
 */
#include "bus/bus_leave_world_check.h"

#include <cmath>

#include "core/events/on_player_reach_finish_line_event_args.h"
#include "core/framework.h"
#include "level/level_bus_system.h"
#include "platform/engine/transform.h"
#include "platform/framework/event_manager.h"

namespace Game {

void BusLeaveWorldCheck::OnEntityFixedUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    // Without this test a box with no size would put a bus more than 50 m from its centre outside.
    if (WorldBounds.extents == rt::Vector3(0, 0, 0)) return;
    PlayerBusEntity& bus = *OwnerEntityType();
    const rt::Vector3 position = bus.transform()->position();
    const rt::Vector3 offset = position - WorldBounds.center;
    // With the bottom of the ground at y = -2 the bus counts as fallen below -12. Height has no
    // upper limit.
    const bool fallen = position.y < WorldBounds.min().y - kFallMargin;
    const bool gone = std::abs(offset.x) > WorldBounds.extents.x + kEdgeMargin ||
                      std::abs(offset.z) > WorldBounds.extents.z + kEdgeMargin;
    if (!fallen && !gone) return;
    if (LevelBusSystem* system = LevelBusSystem::Get()) system->WinOrLose = false;
    if (rt::EventManager* events = Framework::EventComponent())
        events->Fire(this, OnPlayerReachFinishLineEventArgs::Create(&bus));
    RemoveSelf();
}

}  // namespace Game
