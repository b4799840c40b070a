#pragma once

#include "core/unique_id_generator.h"
#include "entity/owner_bound_component_base.h"
#include "npc/npc_people_entity.h"
#include "platform/tweening/tween.h"

namespace Game {

// Boarding. On attach the waiting components go, the passenger walks ("Walk") to the bus's position
// as it is at that moment, over 3 s. On arrival the passenger is inside (character hidden), the bus
// may drive on to the drop-off (dynamic body, BusEngine and BusGoToEndPoint attached,
// BusToTargetDistance detached, route path shown) and NpcPeopleInBus takes over. A bus that crashed
// during the walk has lost its components and the level: the passenger then just stays where it is.
class NpcPeopleGoToBus : public SpecificEntityComponentBase<NpcPeopleEntity> {
public:
    // Walk time to the bus (s).
    static constexpr float kWalkSeconds = 3.0f;

    static int UniqueId() { return ClassId<NpcPeopleGoToBus>(); }
    int ID() const override { return UniqueId(); }

    void OnComponentAttach() override;
    // A passenger hidden mid-walk stops walking: the walk's callbacks never run after this.
    void OnComponentDetach() override;

private:
    void OnWalkComplete();

    rt::Tween walk;
};

}  // namespace Game
