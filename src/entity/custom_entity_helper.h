#pragma once

#include "platform/framework/entities/entity_helper.h"

namespace Game {

// Gives every entity instance the game's shell (GameEntity).
class CustomEntityHelper : public rt::EntityHelper {
public:
    // Null when there is no instance; otherwise the instance goes under the group's helper object and
    // its GameEntity is returned, added when it has none.
    rt::Entity* CreateEntity(rt::GameObject* entityInstance, rt::EntityGroup* entityGroup,
                             void* userData) override;
};

}  // namespace Game
