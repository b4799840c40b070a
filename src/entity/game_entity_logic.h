#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "entity/entity_component_base.h"
#include "entity/entity_native_array_pool.h"
#include "platform/framework/entities/entity_logic.h"
#include "platform/framework/event_pool.h"
#include "platform/framework/game_event_args.h"

namespace Game {

// The logic of an entity the game drives (bus, passenger, traffic car, level camera): a component
// placed on the entity asset's root, hosting the entity components in one list ordered by priority
// (ties in attach order). Runs them every frame while shown (from the entity manager) and, only
// while some attached component asks, in the application root's late and fixed passes.
//
// Detached components stay in the list, unavailable, until the next loop over it drops them, so
// components may attach and detach others, or themselves, from inside their steps. Registration in
// the root's lists is re-checked at the end of the per-frame update after the set changed, never
// inside a late or fixed loop. Main thread only.
class GameEntityLogic : public rt::EntityLogic {
public:
    explicit GameEntityLogic(std::string name = {});

    // Attaches, unless the entity is hidden (then only the empty store is made). A second component
    // with an attached ID throws GameLogicException.
    void AddComponent(std::shared_ptr<EntityComponentBase> component);
    void RemoveComponent(const EntityComponentBase& component) { RemoveComponent(component.ID()); }
    // Detaches; an ID not attached, or a hidden entity, is ignored.
    void RemoveComponent(int componentID);
    bool ContainComponent(int componentID) const { return GetComponent(componentID) != nullptr; }
    // The attached, available component of that ID, or null.
    EntityComponentBase* GetComponent(int componentID) const;
    template <class T>
    T* GetComponent(int componentID) const {
        return dynamic_cast<T*>(GetComponent(componentID));
    }
    // Detaches every component at once and drops them, and leaves both root lists. Called from a
    // step, the drop waits for the end of the walk; components attached after the call stay.
    void RemoveAllComponents();
    // Ordinary detach of every available component whose ID is not in the set.
    void RemoveAllComponentsExcept(const std::unordered_set<int>& exceptComponentIds);

    // Entity-local events between components; FireComponentInnerEvent runs the handlers before it
    // returns.
    void SubscribeEntityInnerEvent(int eventId, const rt::EventHandler& handler);
    void UnSubscribeEntityInnerEvent(int eventId, const rt::EventHandler& handler);
    void FireComponentInnerEvent(void* sender, rt::GameEventArgs* e);

    template <class T>
    std::span<T> GetNativeArray(std::size_t count) {
        if (nativeArrayPool == nullptr) nativeArrayPool = std::make_unique<EntityNativeArrayPool>();
        return nativeArrayPool->Get<T>(count);
    }
    template <class T>
    void ReleaseNativeArray(std::span<T> nativeArray) {
        if (nativeArrayPool != nullptr) nativeArrayPool->Release(nativeArray);
    }
    void ReleaseAllNativeArray() {
        if (nativeArrayPool != nullptr) nativeArrayPool->ReleaseAll();
    }
    // Buffers of element type T held now (0 before the first GetNativeArray).
    template <class T>
    std::size_t NativeArrayCount() const {
        return nativeArrayPool != nullptr ? nativeArrayPool->Count<T>() : 0;
    }

    // Every frame while shown.
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    // After all per-frame updates, while registered for the late pass. Times in seconds: the frame
    // delta scaled by the time scale, then unscaled.
    virtual void OnLateUpdate(float elapseSeconds, float realElapseSeconds);
    // Every physics step, while registered for the fixed pass: the fixed step, scaled then unscaled.
    virtual void OnFixedUpdate(float elapseSeconds, float realElapseSeconds);
    // Normal hide: invisible, unavailable, back under its initial parent, no components, no queued
    // inner events. Shutdown: only the native buffers are released.
    void OnHide(bool isShutdown, void* userData) override;

    bool LateUpdateEnabled() const { return lateUpdateEnabled; }
    bool FixedUpdateEnabled() const { return fixedUpdateEnabled; }

protected:
    void OnDestroy() override;

private:
    using Step = void (*)(EntityComponentBase& component, float elapseSeconds, float realElapseSeconds);
    using ComponentList = std::list<std::shared_ptr<EntityComponentBase>>;

    // Runs `step` on every available component, dropping the unavailable ones it passes; answers
    // whether it dropped any.
    bool RunComponents(Step step, float elapseSeconds, float realElapseSeconds);
    // Unlinks every detached component (owner cleared, pooled ones back to the pool once let go);
    // answers whether there was any.
    bool DropDetachedComponents();
    void UpdateRegistrations();
    // Moves the list node at `node` to the spare nodes and lets go of its component; the node after it.
    ComponentList::iterator Unlink(ComponentList::iterator node);
    // The attached component of that ID in componentDic, or its end.
    std::vector<std::pair<int, EntityComponentBase*>>::iterator FindAttached(int componentID);
    std::vector<std::pair<int, EntityComponentBase*>>::const_iterator FindAttached(int componentID) const;

    bool componentContentInit = false;
    ComponentList runningComponentLinkList;
    // Nodes of dropped components, reused by later attaches: attaching and dropping allocate nothing
    // once an entity has held as many components at once before.
    ComponentList spareNodes;
    // By ID; a handful per entity, so a flat list that keeps its room.
    std::vector<std::pair<int, EntityComponentBase*>> componentDic;
    bool componentListChanged = false;
    std::unique_ptr<EntityNativeArrayPool> nativeArrayPool;
    bool lateUpdateEnabled = false;
    bool fixedUpdateEnabled = false;
    int runningLoops = 0;        // loops over the list under way (a step may hide the entity)
    bool dropAfterLoop = false;  // RemoveAllComponents ran inside a loop
    rt::EventPool<rt::GameEventArgs> componentEventPool;
};

}  // namespace Game
