#pragma once

#include "core/unique_id_generator.h"
#include "entity/owner_bound_component_base.h"
#include "npc/npc_people_entity.h"

namespace Game {

// A riding passenger. Attach detaches NpcPeopleGoToBus. Every frame while the bus has a route finder:
// once the bus has halted within 1 m of the current stop's drop-off point, the passenger gets off
// (attaching NpcPeopleGoToEndPoint, which detaches this).
class NpcPeopleInBus : public SpecificEntityComponentBase<NpcPeopleEntity> {
public:
    static int UniqueId() { return ClassId<NpcPeopleInBus>(); }
    int ID() const override { return UniqueId(); }

    void OnComponentAttach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;
};

}  // namespace Game
