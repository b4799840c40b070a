#pragma once

#include "core/unique_id_generator.h"
#include "entity/owner_bound_component_base.h"
#include "npc/npc_people_entity.h"

namespace Game {

// A waiting passenger, every frame while the bus has a route finder: once the bus has halted within
// 1 m of the current stop's pick-up point, starts the walk to the bus (attaching NpcPeopleGoToBus,
// which detaches this); and the first frame the bus is within 30 m, waves ("Waving"), once only.
class NpcPeopleSayHellow : public SpecificEntityComponentBase<NpcPeopleEntity> {
public:
    static int UniqueId() { return ClassId<NpcPeopleSayHellow>(); }
    int ID() const override { return UniqueId(); }

    // The passenger has waved.
    bool IsSayHellow() const { return isSayHellow; }

    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    bool isSayHellow = false;
};

}  // namespace Game
