#include "npc/npc_people_entity.h"

namespace Game {

void NpcPeopleEntity::OnShow(void* userData) {
    GameEntityLogic::OnShow(userData);
    if (rt::GameObject* character = people.Get()) character->SetActive(true);
}

}  // namespace Game
