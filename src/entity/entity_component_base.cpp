/*
 * Carries out a component's requests by passing them to its owner, the GameEntityLogic that holds
 * the component set and the inner events. The owner is asked for through the virtual OwnerEntity
 * on each call, so a typed base's override is respected and a change of owner takes effect at
 * once.
 */
#include "entity/entity_component_base.h"

#include <utility>

#include "entity/game_entity_logic.h"

namespace Game {

rt::Transform* EntityComponentBase::OwnerTransform() const {
    GameEntityLogic* owner = OwnerEntity();
    return owner != nullptr ? owner->CachedTransform() : nullptr;
}

void EntityComponentBase::RemoveSelf() {
    // Tests the attach state rather than the owner pointer, so a repeated call after detaching
    // does nothing even if an owner is still set.
    if (!available) return;
    // The owner may hold the last shared pointer, so this object may be gone when the call
    // returns; nothing may follow it.
    if (GameEntityLogic* owner = OwnerEntity()) owner->RemoveComponent(*this);
}

// Without an owner the pointer is let go when the call ends, which destroys a component nobody
// else holds.
void EntityComponentBase::AddEntityComponent(std::shared_ptr<EntityComponentBase> component) const {
    if (GameEntityLogic* owner = OwnerEntity()) owner->AddComponent(std::move(component));
}

void EntityComponentBase::RemoveEntityComponent(const EntityComponentBase& component) const {
    if (GameEntityLogic* owner = OwnerEntity()) owner->RemoveComponent(component);
}

void EntityComponentBase::RemoveEntityComponent(int componentID) const {
    if (GameEntityLogic* owner = OwnerEntity()) owner->RemoveComponent(componentID);
}

bool EntityComponentBase::IsEntityContainComponent(int componentID) const {
    GameEntityLogic* owner = OwnerEntity();
    return owner != nullptr && owner->ContainComponent(componentID);
}

EntityComponentBase* EntityComponentBase::GetEntityComponent(int componentID) const {
    GameEntityLogic* owner = OwnerEntity();
    return owner != nullptr ? owner->GetComponent(componentID) : nullptr;
}

void EntityComponentBase::SubscribeInnerEvent(int eventId, const rt::EventHandler& handler) const {
    if (GameEntityLogic* owner = OwnerEntity()) owner->SubscribeEntityInnerEvent(eventId, handler);
}

void EntityComponentBase::UnSubscribeInnerEvent(int eventId, const rt::EventHandler& handler) const {
    if (GameEntityLogic* owner = OwnerEntity()) owner->UnSubscribeEntityInnerEvent(eventId, handler);
}

void EntityComponentBase::FireInnerEvent(void* sender, rt::GameEventArgs* e) const {
    if (GameEntityLogic* owner = OwnerEntity()) owner->FireComponentInnerEvent(sender, e);
}

}  // namespace Game
