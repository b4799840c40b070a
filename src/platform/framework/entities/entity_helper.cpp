/*
 * Builds entity objects from prefab assets, gives them their shell and destroys them again.
 * InstantiateEntity runs once for an instance, while CreateEntity runs at each show, so it must
 * cope with an object that already has its parent and shell.
 */
#include "platform/framework/entities/entity_helper.h"

#include <fmt/format.h>

#include <stdexcept>

#include "platform/framework/assets/object_tree_asset.h"
#include "platform/framework/entities/entity.h"
#include "platform/framework/entities/entity_group.h"
#include "platform/scene_loader/instantiate.h"

namespace rt {

GameObject* EntityHelper::InstantiateEntity(const Asset& entityAsset, Scene* scene) {
    const auto* tree = dynamic_cast<const ObjectTreeAsset*>(&entityAsset);
    if (tree == nullptr || tree->isScene()) {
        throw std::invalid_argument(fmt::format("Entity asset '{0}' is not a prefab.", entityAsset.name()));
    }
    return Instantiate(*tree, scene);
}

Entity* EntityHelper::CreateEntity(GameObject* entityInstance, EntityGroup* entityGroup, void* /*userData*/) {
    if (entityInstance == nullptr) return nullptr;
    // Parenting comes before the shell's OnInit, so the logic records the group's helper object as
    // its original parent.
    if (GameObject* helper = entityGroup->Helper())
        entityInstance->transform()->SetParent(helper->transform());
    Entity* entity = entityInstance->GetComponent<Entity>();
    // A pooled instance still has the shell from its first show; adding another would lose the
    // logic pointer kept in it.
    return entity != nullptr ? entity : entityInstance->AddComponent<Entity>();
}

void EntityHelper::ReleaseEntity(GameObject* entityInstance) {
    Object::Destroy(entityInstance);
}

}  // namespace rt
