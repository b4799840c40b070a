#pragma once

#include <memory>

#include "entity/entity_component_priority.h"
#include "platform/engine/transform.h"
#include "platform/framework/event_handler.h"
#include "platform/framework/game_event_args.h"

namespace Game {

class GameEntityLogic;

// A small behaviour an entity logic runs, in priority order, from its per-frame update and, while
// it asks, from the application root's late and fixed passes. A plain object, not a scene object:
// entities hold their components as shared pointers (the one taking part in a component sequence
// stays valid after its entity drops it); one made by CommonUtility::CreateComponentFromReferencePool
// goes back to the reference pool when its last holder lets go. Whoever must notice a component going
// keeps weak_from_this(), which expires when the last holder lets go (empty for one never shared).
//
// Each concrete class draws its class id once (`static int UniqueId() { return ClassId<Self>(); }`)
// and returns it from ID(): an entity holds at most one attached component per id.
class EntityComponentBase : public std::enable_shared_from_this<EntityComponentBase> {
public:
    EntityComponentBase() = default;
    EntityComponentBase(const EntityComponentBase&) = delete;
    EntityComponentBase& operator=(const EntityComponentBase&) = delete;
    virtual ~EntityComponentBase() = default;

    bool IsCreatedFromReferencePool() const { return isCreatedFromReferencePool; }
    void SetIsCreatedFromReferencePool(bool value) { isCreatedFromReferencePool = value; }
    // True from attach until detach.
    bool Available() const { return available; }

    virtual int ID() const = 0;
    virtual int Priority() const { return EntityComponentPriority::Common; }
    // Asked when the entity's component set changed and at every late / fixed step.
    virtual bool NeedLateUpdate() const { return false; }
    virtual bool NeedFixedUpdate() const { return false; }
    // Null while unattached. Typed bases check the owner's class when it is written.
    virtual GameEntityLogic* OwnerEntity() const { return ownerEntity; }
    virtual void SetOwnerEntity(GameEntityLogic* entity) { ownerEntity = entity; }
    // Overrides call the base first.
    virtual void OnComponentAttach() { available = true; }
    virtual void OnComponentDetach() { available = false; }
    // Times in seconds: scaled, then unscaled (the frame delta, or the fixed step in the fixed pass).
    virtual void OnEntityUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
    virtual void OnEntityLateUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
    virtual void OnEntityFixedUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}

    // The owner's cached transform; null without an owner.
    rt::Transform* OwnerTransform() const;
    void SetEntityLogic(GameEntityLogic* entity) { SetOwnerEntity(entity); }
    // Detaches this component, if it is attached.
    void RemoveSelf();

    // Forwarders to the owner; without one they do nothing or answer false / null.
    void AddEntityComponent(std::shared_ptr<EntityComponentBase> component) const;
    void RemoveEntityComponent(const EntityComponentBase& component) const;
    void RemoveEntityComponent(int componentID) const;
    bool IsEntityContainComponent(int componentID) const;
    EntityComponentBase* GetEntityComponent(int componentID) const;
    template <class T>
    T* GetEntityComponent(int componentID) const {
        return dynamic_cast<T*>(GetEntityComponent(componentID));
    }
    void SubscribeInnerEvent(int eventId, const rt::EventHandler& handler) const;
    void UnSubscribeInnerEvent(int eventId, const rt::EventHandler& handler) const;
    void FireInnerEvent(void* sender, rt::GameEventArgs* e) const;

private:
    bool isCreatedFromReferencePool = false;
    GameEntityLogic* ownerEntity = nullptr;
    bool available = false;
};

}  // namespace Game
