/*
 * Polls the bus while the passenger rides and swaps this component for the getting-off one when
 * the bus is close enough to the drop-off point. It keeps no state between frames.
 */
#include "npc/npc_people_in_bus.h"

#include <memory>

#include "bus/bus_stop_approach.h"
#include "bus/player_bus_entity.h"
#include "entity/entity_component_pool.h"
#include "level/bus_target.h"
#include "npc/npc_level_bus.h"
#include "npc/npc_people_go_to_bus.h"
#include "npc/npc_people_go_to_end_point.h"

namespace Game {

void NpcPeopleInBus::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    RemoveEntityComponent(NpcPeopleGoToBus::UniqueId());
}

void NpcPeopleInBus::OnEntityUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    const PlayerBusEntity* bus = NpcLevelBus();
    // Also covers a null bus, which makes the dereference below valid.
    if (NpcBusRouteFinder(bus) == nullptr) return;
    const BusTarget* stop = BusStopApproach::CurrentStop(*bus);
    if (stop == nullptr || !stop->BusEndStopPoine) return;
    // A 3D distance, height included, with the limit itself counting as arrived; the bus's speed
    // is not tested here.
    if (glm::distance(stop->BusEndStopPoine->position(), bus->CachedTransform()->position()) <=
        BusStopApproach::kHaltDistance) {
        AddEntityComponent(EntityComponentPool<NpcPeopleGoToEndPoint>::Make());
    }
}

}  // namespace Game
