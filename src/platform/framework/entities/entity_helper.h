#pragma once

#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

namespace rt {

class Asset;
class Entity;
class EntityGroup;

// How the entity manager turns a loaded entity asset into a shown object. The default builds the
// prefab tree (ObjectTreeAsset) with Instantiate and gives the object a plain Entity shell; a game
// swaps in its own helper to choose its shell, or to build instances some other way.
class EntityHelper {
public:
    virtual ~EntityHelper() = default;

    // Builds an instance of the asset in `scene`. Throws when the asset cannot be built.
    virtual GameObject* InstantiateEntity(const Asset& entityAsset, Scene* scene);
    // Parents the instance under the group's helper object and returns its shell, adding one if the
    // object has none; null when there is no instance.
    virtual Entity* CreateEntity(GameObject* entityInstance, EntityGroup* entityGroup, void* userData);
    // Destroys an instance (at the end of the frame).
    virtual void ReleaseEntity(GameObject* entityInstance);
};

}  // namespace rt
