/*
 * Looks the bus up afresh on each call and caches nothing.
 */
#include "npc/npc_level_bus.h"

#include "bus/player_bus_entity.h"
#include "level/bus_route_finder.h"
#include "level/level_bus_system.h"

namespace Game {

PlayerBusEntity* NpcLevelBus() {
    LevelBusSystem* system = LevelBusSystem::Get();
    return system != nullptr ? system->PlayerBusEntity() : nullptr;
}

// Takes null, so NpcLevelBus's result can be passed straight in; a non-null finder proves the bus
// non-null.
BusRouteFinder* NpcBusRouteFinder(const PlayerBusEntity* bus) {
    return bus != nullptr ? bus->GetComponent<BusRouteFinder>(BusRouteFinder::UniqueId()) : nullptr;
}

}  // namespace Game
