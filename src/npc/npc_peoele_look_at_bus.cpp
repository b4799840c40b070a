/*
 * Fetches the bus anew on each step and keeps no pointer, so when the bus goes the passenger just
 * stops turning.
 */
#include "npc/npc_peoele_look_at_bus.h"

#include "bus/player_bus_entity.h"
#include "npc/npc_level_bus.h"

namespace Game {

void NpcPeoeleLookAtBus::OnEntityFixedUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    const PlayerBusEntity* bus = NpcLevelBus();
    if (bus == nullptr) return;
    OwnerTransform()->LookAt(bus->CachedTransform()->position(), rt::Vec3::up);
}

}  // namespace Game
