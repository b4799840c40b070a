#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace rt {

class Asset;
class Entity;

// One entity instance a group owns: the built object and the asset it was built from (the group
// holds one load of it until the instance is released).
struct EntityInstance {
    WeakRef<GameObject> object;
    Asset* asset = nullptr;
    std::string assetName;
    bool inUse = false;
    double lastUseTime = 0;  // unscaled seconds on the manager's clock when it was last hidden
};

// A named group of entities with its pool of instances. Hidden instances stay pooled and are reused
// for the same asset before a new one is built. Every `autoReleaseInterval` seconds (unscaled) the
// group releases unused instances unused for at least `expireTime` seconds, and then, while it holds
// more than `capacity` instances, the unused ones that waited longest (both eased by HoldInstances).
// `priority` is kept for the release order between groups, which nothing here depends on.
class EntityGroup {
public:
    using ReleaseInstance = std::function<void(EntityInstance&)>;

    EntityGroup(std::string name, float autoReleaseInterval, int capacity, float expireTime, int priority,
                GameObject* helper);

    const std::string& Name() const { return name_; }
    float InstanceAutoReleaseInterval() const { return autoReleaseInterval_; }
    int InstanceCapacity() const { return capacity_; }
    float InstanceExpireTime() const { return expireTime_; }
    int InstancePriority() const { return priority_; }
    // The object new instances are parented under (the group's helper object).
    GameObject* Helper() const { return helper_.Get(); }

    int EntityCount() const { return static_cast<int>(entities_.size()); }
    int InstanceCount() const { return static_cast<int>(instances_.size()); }
    const std::vector<Entity*>& Entities() const { return entities_; }

    // An unused pooled instance of that asset, marked in use; null when none is pooled.
    EntityInstance* Spawn(const std::string& assetName);
    // Takes a new instance into the pool, in use.
    EntityInstance* Register(GameObject* object, Asset* asset, const std::string& assetName);
    // Marks the instance holding `object` unused as of `now`.
    void Unspawn(GameObject* object, double now);

    void AddEntity(Entity* entity) { entities_.push_back(entity); }
    void RemoveEntity(Entity* entity);

    // Instances kept through the release passes for whoever holds them (a level's prewarmed traffic,
    // for its life): while any are held no unused instance expires, and the capacity trim allows
    // that many more. Unhold gives them back; the next pass trims to the capacity again.
    void HoldInstances(int count);
    void UnholdInstances(int count);
    int HeldInstances() const { return held_; }

    // Advances the release timer; at each interval releases instances as described above.
    void Update(float realElapseSeconds, double now, const ReleaseInstance& release);
    // Releases every instance, used or not (the manager is going away).
    void ReleaseAll(const ReleaseInstance& release);

private:
    // Room in the release lists for the capacity and what is held, so a pass allocates nothing.
    void ReserveReleaseLists();

    std::string name_;
    float autoReleaseInterval_;
    int capacity_;
    float expireTime_;
    int priority_;
    WeakRef<GameObject> helper_;
    float autoReleaseTime_ = 0;
    int held_ = 0;
    std::vector<Entity*> entities_;  // shown, in show order
    std::vector<std::unique_ptr<EntityInstance>> instances_;
    // Reused by every release pass, so a pass that releases nothing allocates nothing.
    std::vector<EntityInstance*> unused_;
    std::vector<EntityInstance*> released_;
};

}  // namespace rt
