#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/transform.h"
#include "platform/rendering/animator.h"
#include "platform/scene_loader/object_ref.h"

namespace Game {

// One stop of a level's route, placed in the level scene: where the bus halts to pick the passenger
// up and to let it off, where the passenger waits and where it walks to afterwards, the passenger
// asset names to pick from, and the two signs that pop up as the bus is driven in. Plain scene data;
// read by the route, the bus's approach components and the passengers.
class BusTarget : public rt::Component {
public:
    // The bus halts 1 m from here to pick the passenger up.
    rt::ObjectRef<rt::Transform> BusStopTarget;
    // The passenger is placed here (position only) and waits.
    rt::ObjectRef<rt::Transform> NpcIdlePoint;
    // The bus halts 1 m from here to let the passenger off.
    rt::ObjectRef<rt::Transform> BusEndStopPoine;
    // The passenger walks here after getting off.
    rt::ObjectRef<rt::Transform> NpcEndIdlePoint;
    // Passenger asset names under "Npc/"; one is picked at random. Never empty in a level.
    std::vector<std::string> NpcName;
    // Triggered "Show" when automatic driving to the pick-up / drop-off point begins.
    rt::ObjectRef<rt::Animator> Sign_1_Animator;
    rt::ObjectRef<rt::Animator> Sign_2_Animator;

    template <class V>
    void VisitFields(V& v) {
        v.Field("BusStopTarget", BusStopTarget);
        v.Field("NpcIdlePoint", NpcIdlePoint);
        v.Field("BusEndStopPoine", BusEndStopPoine);
        v.Field("NpcEndIdlePoint", NpcEndIdlePoint);
        v.Field("NpcName", NpcName);
        v.Field("Sign_1_Animator", Sign_1_Animator);
        v.Field("Sign_2_Animator", Sign_2_Animator);
    }
};

}  // namespace Game
