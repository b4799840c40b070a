/*
 * Turns an entity instance into the game's entity shell, parenting it first and reusing a shell it
 * already has.
 */
#include "entity/custom_entity_helper.h"

#include "entity/game_entity.h"
#include "platform/framework/entities/entity_group.h"

namespace Game {

rt::Entity* CustomEntityHelper::CreateEntity(rt::GameObject* entityInstance, rt::EntityGroup* entityGroup,
                                             void* /*userData*/) {
    if (entityInstance == nullptr) return nullptr;
    // The group must not be null; one without a helper object leaves the instance's parent
    // unchanged.
    if (rt::GameObject* helper = entityGroup->Helper())
        entityInstance->transform()->SetParent(helper->transform());
    GameEntity* entity = entityInstance->GetComponent<GameEntity>();
    return entity != nullptr ? entity : entityInstance->AddComponent<GameEntity>();
}

}  // namespace Game
