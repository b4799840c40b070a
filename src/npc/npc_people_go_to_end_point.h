#pragma once

#include <memory>

#include "core/unique_id_generator.h"
#include "entity/owner_bound_component_base.h"
#include "npc/npc_people_entity.h"
#include "platform/engine/object.h"
#include "platform/tweening/tween.h"

namespace Game {

class BusRouteFinder;
class PlayerBusEntity;

// Getting off. On attach the passenger appears at the bus and walks ("Walk") to the current stop's
// end idle point over 3 s, facing it; the bus is held at the drop-off meanwhile (its BusGoToEndPoint
// stays). On arrival the passenger waves at the bus, the stop is served (removed from the route's
// list) and the bus is released: towards the next stop, whose passenger is shown, or, after the last
// stop, off to the finish (win flag set, level camera cleared, finish event queued). The component
// then stays, idle, until the passenger is hidden.
class NpcPeopleGoToEndPoint : public SpecificEntityComponentBase<NpcPeopleEntity> {
public:
    // Walk time to the end idle point (s).
    static constexpr float kWalkSeconds = 3.0f;
    // The save data's stage on which the level camera's win effect plays at the finish.
    static constexpr int kWinEffectStage = 5;

    static int UniqueId() { return ClassId<NpcPeopleGoToEndPoint>(); }
    int ID() const override { return UniqueId(); }

    void OnComponentAttach() override;
    // A passenger hidden mid-walk stops walking: the walk's callbacks never run after this.
    void OnComponentDetach() override;

private:
    void OnWalkComplete();

    // The bus and its route finder at attach; the walk's completion acts on them while the finder is
    // still the bus's (a crash during the walk strips the bus, and the level is lost anyway). Both are
    // held weakly: the finder expires once the bus drops it, so a finder attached to the bus later,
    // even at the same address, is never taken for it.
    rt::WeakRef<PlayerBusEntity> playerBusEntity;
    std::weak_ptr<EntityComponentBase> busRouteFinder;
    rt::Tween walk;
};

}  // namespace Game
