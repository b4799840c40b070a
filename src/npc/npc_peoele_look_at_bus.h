#pragma once

#include "core/unique_id_generator.h"
#include "entity/owner_bound_component_base.h"
#include "npc/npc_people_entity.h"

namespace Game {

// A waiting passenger faces the bus: every physics step the passenger's transform is turned to look
// at the bus's world position, world up as up. Reads the level bus system's bus; nothing without one.
class NpcPeoeleLookAtBus : public SpecificEntityComponentBase<NpcPeopleEntity> {
public:
    static int UniqueId() { return ClassId<NpcPeoeleLookAtBus>(); }
    int ID() const override { return UniqueId(); }
    bool NeedFixedUpdate() const override { return true; }

    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;
};

}  // namespace Game
