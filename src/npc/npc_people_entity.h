#pragma once

#include "entity/entity_component_pool.h"
#include "entity/game_entity_logic.h"
#include "platform/engine/game_object.h"
#include "platform/rendering/animator.h"
#include "platform/scene_loader/object_ref.h"

namespace Game {

class NpcPeoeleLookAtBus;
class NpcPeopleGoToBus;
class NpcPeopleGoToEndPoint;
class NpcPeopleInBus;
class NpcPeopleSayHellow;

// A passenger: the logic on a passenger asset's root ("Npc/<name>", shown in the "Npc" group for the
// route's current stop). It only carries the character; its behaviour is the chain of passenger
// components (look at the bus, wave, walk in, ride, walk off), each attaching the next.
class NpcPeopleEntity : public GameEntityLogic {
public:
    NpcPeopleEntity();
    ~NpcPeopleEntity() override;

    // The character's animator; the components fire its triggers "Walk" and "Waving".
    rt::Animator* Animator() const { return animator.Get(); }
    // The visible character, switched off while the passenger rides inside the bus.
    rt::GameObject* People() const { return people.Get(); }

    // Every showing: the base show, then the character made visible again (a pooled passenger may
    // have been hidden inside a bus last time).
    void OnShow(void* userData) override;

    template <class V>
    void VisitFields(V& v) {
        v.Field("animator", animator);
        v.Field("people", people);
    }

    // Tests build passengers in code.
    void SetAnimator(rt::Animator* value) { animator = value; }
    void SetPeople(rt::GameObject* value) { people = value; }

private:
    rt::ObjectRef<rt::Animator> animator;
    rt::ObjectRef<rt::GameObject> people;
    // Room for its chain of components, made anew at every showing.
    ComponentBlockReservation<NpcPeoeleLookAtBus, NpcPeopleSayHellow, NpcPeopleGoToBus, NpcPeopleInBus,
                              NpcPeopleGoToEndPoint>
        componentBlocks;
};

}  // namespace Game
