/*
 * Runs two separate distance tests per frame for a waiting passenger: bus to pick-up point starts
 * boarding, bus to passenger triggers the wave.
 */
#include "npc/npc_people_say_hellow.h"

#include <memory>

#include "bus/bus_stop_approach.h"
#include "bus/player_bus_entity.h"
#include "entity/entity_component_pool.h"
#include "level/bus_target.h"
#include "npc/npc_level_bus.h"
#include "npc/npc_people_go_to_bus.h"

namespace Game {

namespace {
// Distance (m) from the bus at which a waiting passenger waves.
constexpr float kWaveDistance = 30;
}  // namespace

void NpcPeopleSayHellow::OnEntityUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    const PlayerBusEntity* bus = NpcLevelBus();
    // A null bus gives a null finder, so this one test guards both.
    if (NpcBusRouteFinder(bus) == nullptr) return;
    const rt::Vector3 busPosition = bus->CachedTransform()->position();

    const BusTarget* stop = BusStopApproach::CurrentStop(*bus);
    if (stop != nullptr && stop->BusStopTarget &&
        glm::distance(stop->BusStopTarget->position(), busPosition) <= BusStopApproach::kHaltDistance) {
        AddEntityComponent(EntityComponentPool<NpcPeopleGoToBus>::Make());
    }
    // At exactly 30 m the passenger waves, at 30.5 m not yet. The flag is set even without an
    // animator, so the test is not repeated for a character that cannot wave.
    if (!isSayHellow && glm::distance(OwnerTransform()->position(), busPosition) <= kWaveDistance) {
        if (rt::Animator* animator = OwnerEntityType()->Animator()) animator->SetTrigger("Waving");
        isSayHellow = true;
    }
}

}  // namespace Game
