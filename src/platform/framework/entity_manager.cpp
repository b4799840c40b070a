/*
 * Shows and hides entities by id, reusing pooled instances where it can and loading assets where
 * it must. A show either takes an unused instance from its group at once or starts a load whose
 * callback builds and registers a new one; both ways meet in ShowInstance, which ends in a success
 * or failure event. Each show owns one pooled show-info record, which must be released exactly
 * once, whether the show succeeds, fails, is cancelled or is cut off by shutdown. A frame hook
 * updates the shown logics and then lets the groups release surplus instances.
 */
#include "platform/framework/entity_manager.h"

#include <fmt/format.h>

#include <stdexcept>
#include <utility>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/framework/assets/object_tree_asset.h"
#include "platform/framework/event_manager.h"
#include "platform/framework/reference_pool.h"
#include "platform/framework/resource_manager.h"

namespace rt {

EntityManager::EntityManager() : helper_(std::make_unique<EntityHelper>()) {}

EntityManager::~EntityManager() = default;

void EntityManager::SetEntityHelper(std::unique_ptr<EntityHelper> helper) {
    // Null brings back the default helper, so helper_ is set from construction on and is used
    // elsewhere without a check.
    helper_ = helper != nullptr ? std::move(helper) : std::make_unique<EntityHelper>();
}

bool EntityManager::AddEntityGroup(const std::string& entityGroupName, float instanceAutoReleaseInterval,
                                   int instanceCapacity, float instanceExpireTime, int instancePriority) {
    // Names must be unique because GetEntityGroup returns the first match, which would leave a
    // second group of that name out of reach.
    if (HasEntityGroup(entityGroupName)) return false;
    GameObject* helper = GameObject::Create(fmt::format("Entity Group - {0}", entityGroupName), transform());
    groups_.push_back(std::make_unique<EntityGroup>(entityGroupName, instanceAutoReleaseInterval,
                                                    instanceCapacity, instanceExpireTime, instancePriority,
                                                    helper));
    return true;
}

bool EntityManager::HasEntityGroup(const std::string& entityGroupName) const {
    return GetEntityGroup(entityGroupName) != nullptr;
}

EntityGroup* EntityManager::GetEntityGroup(const std::string& entityGroupName) const {
    for (const auto& group : groups_) {
        if (group->Name() == entityGroupName) return group.get();
    }
    return nullptr;
}

Entity* EntityManager::GetEntity(int entityId) const {
    // The shell is held weakly: an id whose object was destroyed from outside still has its entry
    // but yields null.
    auto it = shown_.find(entityId);
    return it != shown_.end() ? it->second.Get() : nullptr;
}

void EntityManager::ShowEntity(int entityId, const std::type_info* entityLogicType,
                               const std::string& entityAssetName, const std::string& entityGroupName,
                               int priority, void* userData) {
    if (entityLogicType == nullptr) throw std::logic_error("Entity type is invalid.");
    ShowEntityWithInfo(entityId, entityAssetName, entityGroupName, priority,
                       ShowEntityInfo::Create(entityLogicType, userData));
}

void EntityManager::ShowEntityWithInfo(int entityId, const std::string& entityAssetName,
                                       const std::string& entityGroupName, int /*priority*/,
                                       ShowEntityInfo* info) {
    // This call owns the info from the start. The guard gives it back when a check below throws,
    // and is disarmed once ShowInstance or loading_ takes it over.
    struct ReleaseUnlessTaken {
        ShowEntityInfo* info;
        ~ReleaseUnlessTaken() {
            if (info != nullptr) ReferencePool::Release(info);
        }
    } guard{info};
    if (shown_.contains(entityId))
        throw std::logic_error(fmt::format("Entity id '{0}' is already exist.", entityId));
    if (IsLoadingEntity(entityId)) {
        throw std::logic_error(fmt::format("Entity '{0}' is already being loaded.", entityId));
    }
    EntityGroup* group = GetEntityGroup(entityGroupName);
    if (group == nullptr)
        throw std::logic_error(fmt::format("Entity group '{0}' is not exist.", entityGroupName));

    // A pooled instance is shown within this call, with a duration of 0 and no new load, since the
    // group still holds the one it was built from.
    if (EntityInstance* instance = group->Spawn(entityAssetName)) {
        guard.info = nullptr;
        ShowInstance(entityId, entityAssetName, group, instance, false, 0, info);
        return;
    }

    ResourceManager* resources = FrameworkComponents::Get<ResourceManager>();
    if (resources == nullptr) throw std::logic_error("You must set resource manager first.");
    // The serial tells apart two loads for the same id, which can overlap when an entity is hidden
    // and shown again before its first load ends.
    const int serial = ++nextSerial_;
    // The callbacks may outlive the manager, so they hold it weakly; the loaded asset is then
    // handed straight back to the resource manager. The group pointer is used only while the
    // manager is alive.
    WeakRef<EntityManager> self(this);
    LoadAssetCallbacks callbacks{
        [self, entityId, serial, group](const std::string& assetName, Asset* asset, float duration, void*) {
            if (EntityManager* manager = self.Get()) {
                manager->OnAssetLoaded(entityId, serial, group, assetName, asset, duration);
            } else if (ResourceManager* owner = FrameworkComponents::Get<ResourceManager>()) {
                owner->UnloadAsset(asset);
            }
        },
        [self, entityId, serial, group](const std::string& assetName, LoadResourceStatus,
                                        const std::string& errorMessage, void*) {
            if (EntityManager* manager = self.Get()) {
                manager->OnAssetFailed(entityId, serial, group, assetName, errorMessage);
            }
        }};
    // Recorded before LoadAsset is called, so that a callback arriving during that call would
    // already find its entry.
    loading_[entityId] = Loading{serial, info};
    guard.info = nullptr;
    resources->LoadAsset(entityAssetName, ObjectTreeAsset::Type(), std::move(callbacks));
}

ShowEntityInfo* EntityManager::TakeLoad(int entityId, int serial) {
    // Cancelled loads are matched by serial first. Show 7 (serial 1), hide it, show 7 again
    // (serial 2): the callback of serial 1 releases its own record and returns null, and serial 2
    // still finds its entry under id 7.
    if (auto cancelled = releaseOnLoad_.find(serial); cancelled != releaseOnLoad_.end()) {
        ReferencePool::Release(cancelled->second);
        releaseOnLoad_.erase(cancelled);
        return nullptr;
    }
    auto loading = loading_.find(entityId);
    // After OnDestroy both maps are empty, so a late callback ends here with null.
    if (loading == loading_.end() || loading->second.serial != serial) return nullptr;
    ShowEntityInfo* info = loading->second.info;
    loading_.erase(loading);
    return info;
}

void EntityManager::OnAssetLoaded(int entityId, int serial, EntityGroup* group,
                                  const std::string& entityAssetName, Asset* asset, float duration) {
    ResourceManager* resources = FrameworkComponents::Get<ResourceManager>();
    ShowEntityInfo* info = TakeLoad(entityId, serial);
    // Nobody waits for this load any more, but it did succeed, so it has to be given back.
    if (info == nullptr) {
        if (resources != nullptr) resources->UnloadAsset(asset);
        return;
    }
    GameObject* object = nullptr;
    try {
        object = helper_->InstantiateEntity(*asset, gameObject()->scene());
    } catch (const std::exception& error) {
        // The instance is not registered yet, so no group would unload the asset later. After
        // Register the group holds the load, and ReleaseInstance returns it.
        if (resources != nullptr) resources->UnloadAsset(asset);
        Fail(entityId, entityAssetName, group, error.what(), info);
        return;
    }
    ShowInstance(entityId, entityAssetName, group, group->Register(object, asset, entityAssetName), true,
                 duration, info);
}

void EntityManager::OnAssetFailed(int entityId, int serial, EntityGroup* group,
                                  const std::string& entityAssetName, const std::string& errorMessage) {
    ShowEntityInfo* info = TakeLoad(entityId, serial);
    // A cancelled load that fails stays silent: no failure event is fired for it.
    if (info == nullptr) return;
    Fail(entityId, entityAssetName, group, errorMessage, info);
}

void EntityManager::Remember(int entityId, Entity* entity) {
    if (spareNodes_.empty()) {
        shown_[entityId] = entity;
        return;
    }
    // Reuses a map node kept by Forget, so a show after a hide needs no new node: hide 7, then
    // show 9, and the node of 7 is given the key 9. The id must not be in the map already, because
    // insert would then leave the old entry as it is.
    auto node = std::move(spareNodes_.back());
    spareNodes_.pop_back();
    node.key() = entityId;
    node.mapped() = entity;
    shown_.insert(std::move(node));
}

bool EntityManager::Forget(int entityId) {
    auto node = shown_.extract(entityId);
    if (node.empty()) return false;
    spareNodes_.push_back(std::move(node));
    return true;
}

void EntityManager::ShowInstance(int entityId, const std::string& entityAssetName, EntityGroup* group,
                                 EntityInstance* instance, bool isNewInstance, float duration,
                                 ShowEntityInfo* info) {
    GameObject* object = instance->object.Get();
    Entity* entity = nullptr;
    try {
        entity = helper_->CreateEntity(object, group, info->userData);
        if (entity == nullptr) throw std::logic_error("Can not create entity in entity helper.");
        // The shell gets the whole info record and unwraps it, while the helper above gets the
        // caller's user data directly.
        entity->OnInit(entityId, entityAssetName, group, isNewInstance, info);
        // The entity is entered in the map, the show order and the group before OnShow, so the
        // logic can already be found by its id there.
        Remember(entityId, entity);
        showOrder_.push_back(entityId);
        group->AddEntity(entity);
        entity->OnShow(info);
    } catch (const std::exception& error) {
        // Forget returns true only if the try block got as far as Remember, so a failure in
        // CreateEntity or OnInit has no entries to undo.
        if (Forget(entityId)) {
            std::erase(showOrder_, entityId);
            group->RemoveEntity(entity);
        }
        group->Unspawn(object, clock_);
        Fail(entityId, entityAssetName, group, error.what(), info);
        return;
    }
    // Copied out first, because the record belongs to the pool again after Release.
    void* userData = info->userData;
    ReferencePool::Release(info);
    OnShowEntitySuccess(ShowEntitySuccessEventArgs::Create(entity, duration, userData));
}

void EntityManager::Fail(int entityId, const std::string& entityAssetName, EntityGroup* group,
                         const std::string& errorMessage, ShowEntityInfo* info) {
    void* userData = info->userData;
    ReferencePool::Release(info);
    OnShowEntityFailure(
        ShowEntityFailureEventArgs::Create(entityId, entityAssetName, group->Name(), errorMessage, userData));
}

void EntityManager::HideEntity(int entityId, void* userData) {
    if (auto loading = loading_.find(entityId); loading != loading_.end()) {
        // The load itself is not stopped. Its info moves to the cancelled list and the id is free
        // at once for another show.
        releaseOnLoad_.emplace(loading->second.serial, loading->second.info);
        loading_.erase(loading);
        return;
    }
    Entity* entity = GetEntity(entityId);
    if (entity == nullptr) throw std::logic_error(fmt::format("Can not find entity '{0}'.", entityId));
    HideEntity(entity, userData);
}

void EntityManager::HideEntity(Entity* entity, void* userData) {
    if (entity == nullptr) throw std::logic_error("Entity is invalid.");
    const int entityId = entity->Id();
    // The lookup must return this very shell, so hiding one that was already hidden throws instead
    // of recycling it twice.
    if (GetEntity(entityId) != entity)
        throw std::logic_error(fmt::format("Can not find entity '{0}'.", entityId));
    // The entity leaves the lists before its hooks run, so GetEntity no longer finds the id in
    // OnHide. Unspawn comes last, so a show started from those hooks cannot take this instance
    // while it is still being hidden.
    Forget(entityId);
    std::erase(showOrder_, entityId);
    EntityGroup* group = entity->GetEntityGroup();
    group->RemoveEntity(entity);
    entity->OnHide(false, userData);
    entity->OnRecycle();
    group->Unspawn(entity->gameObject(), clock_);
}

void EntityManager::OnShowEntitySuccess(ShowEntitySuccessEventArgs* e) {
    FireEvent(e, false);
}

void EntityManager::OnShowEntityFailure(ShowEntityFailureEventArgs* e) {
    FireEvent(e, false);
}

void EntityManager::FireEvent(GameEventArgs* e, bool now) {
    EventManager* events = FrameworkComponents::Get<EventManager>();
    if (events == nullptr) {
        // With no event manager to return the event to the pool after dispatch, that has to happen
        // here.
        ReferencePool::Release(e);
    } else if (now) {
        events->FireNow(this, e);
    } else {
        events->Fire(this, e);
    }
}

void EntityManager::ReleaseInstance(EntityInstance& instance) {
    // The object may already have been destroyed elsewhere; the asset's load is still returned
    // below.
    if (GameObject* object = instance.object.Get()) helper_->ReleaseEntity(object);
    if (ResourceManager* resources = FrameworkComponents::Get<ResourceManager>())
        resources->UnloadAsset(instance.asset);
}

void EntityManager::UpdateEntities() {
    const float elapseSeconds = Time::deltaTime();
    const float realElapseSeconds = Time::unscaledDeltaTime();
    // The clock adds up unscaled time, so pooled instances go on ageing while game time is slowed
    // or stopped.
    clock_ += realElapseSeconds;
    // A snapshot: logics may show and hide entities while they update.
    updateSnapshot_.assign(showOrder_.begin(), showOrder_.end());
    // An entity hidden earlier in the loop yields null and is skipped, and an id first shown
    // during it waits for the next frame.
    for (int entityId : updateSnapshot_) {
        if (Entity* entity = GetEntity(entityId)) entity->OnUpdate(elapseSeconds, realElapseSeconds);
    }
    // Groups come after the logics, so an instance hidden in this frame is already unused, with an
    // age of 0 on this clock.
    for (auto& group : groups_) {
        group->Update(realElapseSeconds, clock_,
                      [this](EntityInstance& instance) { ReleaseInstance(instance); });
    }
}

void EntityManager::OnEnable() {
    if (Engine* engine = Engine::Current()) {
        updateHook_ = engine->AddHook(FramePhase::AfterUpdate, "EntityManager.Update", [this] { UpdateEntities(); },
                                      static_cast<int>(ManagerUpdateOrder::EntityLogics));
    }
}

void EntityManager::OnDisable() {
    if (Engine* engine = Engine::Current(); engine != nullptr && updateHook_ != 0)
        engine->RemoveHook(updateHook_);
    // Zero means no hook, so a second disable removes nothing.
    updateHook_ = 0;
}

// Shown logics see a shutdown hide; every instance, pooled or shown, is released.
void EntityManager::OnDestroy() {
    for (int entityId : showOrder_) {
        if (Entity* entity = GetEntity(entityId)) entity->OnHide(true, nullptr);
    }
    shown_.clear();
    showOrder_.clear();
    // Loads under way are never delivered now.
    for (auto& [entityId, loading] : loading_) ReferencePool::Release(loading.info);
    // Cancelled loads still own their records until their callback comes, so these are released
    // here as well.
    for (auto& [serial, info] : releaseOnLoad_) ReferencePool::Release(info);
    loading_.clear();
    releaseOnLoad_.clear();
    for (auto& group : groups_)
        group->ReleaseAll([this](EntityInstance& instance) { ReleaseInstance(instance); });
    // The base class goes last, after the instances have been released through the helper and the
    // resource manager.
    FrameworkComponent::OnDestroy();
}

}  // namespace rt
