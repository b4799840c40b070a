#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/engine/engine_loop.h"
#include "platform/engine/object.h"
#include "platform/framework/entities/entity.h"
#include "platform/framework/entities/entity_events.h"
#include "platform/framework/entities/entity_group.h"
#include "platform/framework/entities/entity_helper.h"
#include "platform/framework/entities/entity_logic.h"
#include "platform/framework/framework_component.h"

namespace rt {

class Asset;

// The framework's entity manager: shows entities from prefab assets in named, pooled groups.
//  - Show: a hidden instance of the same asset pooled in the group is reused at once (no load, no
//    new OnInit); otherwise the asset is loaded through the resource manager as an ObjectTreeAsset
//    (a later frame) and built by the entity helper. `priority` is the load priority; loads complete
//    in request order, so it orders nothing yet.
//  - Reports: success and failure notices go through OnShowEntitySuccess / OnShowEntityFailure,
//    which by default queue ShowEntitySuccessEventArgs / ShowEntityFailureEventArgs on the event
//    manager (dropped without one).
//  - Hide: the logic's hide step, then the instance is recycled into its group's pool at once. Hiding
//    an entity still loading cancels the load; the asset is given back when it arrives.
//  - Once a frame, in the framework managers' phase (FramePhase::AfterUpdate) ahead of the UI forms
//    and the event dispatch, each shown entity's logic is updated in show order, then each group runs
//    its auto-release.
// Ids are the caller's; the manager only checks that one id is never shown or loading twice. Errors
// are std::logic_error. Main thread only.
class EntityManager : public FrameworkComponent {
public:
    EntityManager();
    ~EntityManager() override;

    // Null restores the default helper.
    void SetEntityHelper(std::unique_ptr<EntityHelper> helper);
    EntityHelper* GetEntityHelper() const { return helper_.get(); }

    // False when a group of that name exists already. Times in seconds; the group's helper object is
    // made under the manager's object.
    bool AddEntityGroup(const std::string& entityGroupName, float instanceAutoReleaseInterval,
                        int instanceCapacity, float instanceExpireTime, int instancePriority);
    bool HasEntityGroup(const std::string& entityGroupName) const;
    EntityGroup* GetEntityGroup(const std::string& entityGroupName) const;

    int EntityCount() const { return static_cast<int>(shown_.size()); }
    bool HasEntity(int entityId) const { return GetEntity(entityId) != nullptr; }
    // The shown entity with that id, or null.
    Entity* GetEntity(int entityId) const;
    bool IsLoadingEntity(int entityId) const { return loading_.contains(entityId); }

    // Requires a logic type: the shell picks the logic of exactly that class on the loaded object.
    virtual void ShowEntity(int entityId, const std::type_info* entityLogicType,
                            const std::string& entityAssetName, const std::string& entityGroupName,
                            int priority, void* userData = nullptr);
    // Hides a shown entity or cancels a load; throws for an id that is neither.
    void HideEntity(int entityId, void* userData = nullptr);
    void HideEntity(Entity* entity, void* userData = nullptr);

protected:
    // The show itself; `info` (owned by the manager from here) carries the logic type and user data.
    void ShowEntityWithInfo(int entityId, const std::string& entityAssetName,
                            const std::string& entityGroupName, int priority, ShowEntityInfo* info);

    // The manager's notices; `e` is owned by whoever it is fired to. Defaults: queued on the event
    // manager.
    virtual void OnShowEntitySuccess(ShowEntitySuccessEventArgs* e);
    virtual void OnShowEntityFailure(ShowEntityFailureEventArgs* e);
    // Queues `e` on the framework's event manager, or recycles it when there is none.
    void FireEvent(GameEventArgs* e, bool now);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Loading {
        int serial;
        ShowEntityInfo* info;
    };

    // The info of the load with that serial, taken from the loads under way; null once cancelled.
    ShowEntityInfo* TakeLoad(int entityId, int serial);
    void OnAssetLoaded(int entityId, int serial, EntityGroup* group, const std::string& entityAssetName,
                       Asset* asset, float duration);
    void OnAssetFailed(int entityId, int serial, EntityGroup* group, const std::string& entityAssetName,
                       const std::string& errorMessage);
    void ShowInstance(int entityId, const std::string& entityAssetName, EntityGroup* group,
                      EntityInstance* instance, bool isNewInstance, float duration, ShowEntityInfo* info);
    void Fail(int entityId, const std::string& entityAssetName, EntityGroup* group,
              const std::string& errorMessage, ShowEntityInfo* info);
    void ReleaseInstance(EntityInstance& instance);
    // The engine hook's work; not the component Update, which would run every logic a second time.
    void UpdateEntities();
    // shown_ keeps the nodes of hidden entities for the next shows: showing and hiding the same
    // number of entities again and again (traffic, passengers) allocates nothing.
    void Remember(int entityId, Entity* entity);
    bool Forget(int entityId);  // false when the id was not shown

    std::unique_ptr<EntityHelper> helper_;
    std::vector<std::unique_ptr<EntityGroup>> groups_;
    std::unordered_map<int, WeakRef<Entity>> shown_;
    std::vector<std::unordered_map<int, WeakRef<Entity>>::node_type> spareNodes_;
    std::vector<int> showOrder_;                              // ids of shown_ in show order
    std::vector<int> updateSnapshot_;                         // reused by UpdateEntities
    std::unordered_map<int, Loading> loading_;                // by entity id
    std::unordered_map<int, ShowEntityInfo*> releaseOnLoad_;  // cancelled loads still under way, by serial
    int nextSerial_ = 0;
    double clock_ = 0;  // unscaled seconds of updates, for the pools' expire times
    Engine::HookId updateHook_ = 0;
};

}  // namespace rt
