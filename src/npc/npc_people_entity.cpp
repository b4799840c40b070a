#include "npc/npc_people_entity.h"

#include "npc/npc_peoele_look_at_bus.h"
#include "npc/npc_people_go_to_bus.h"
#include "npc/npc_people_go_to_end_point.h"
#include "npc/npc_people_in_bus.h"
#include "npc/npc_people_say_hellow.h"
#include "platform/tweening/tween_factories.h"

namespace Game {

// Room for the walk to the bus (or off it), one at a time.
NpcPeopleEntity::NpcPeopleEntity() {
    rt::ReserveTransformTweens(1);
}

NpcPeopleEntity::~NpcPeopleEntity() {
    rt::ReleaseTransformTweens(1);
}

void NpcPeopleEntity::OnShow(void* userData) {
    GameEntityLogic::OnShow(userData);
    if (rt::GameObject* character = people.Get()) character->SetActive(true);
}

}  // namespace Game
