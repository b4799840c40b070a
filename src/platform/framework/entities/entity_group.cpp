/*
 * Keeps a group's built instances and decides which unused ones to let go. An instance enters
 * through Register already in use, becomes reusable through Unspawn, and is taken again by Spawn.
 * Update gathers the unused instances at each interval, picks the expired and surplus ones, and
 * gives them to the caller's release function before dropping its own records. The list of shown
 * entities is kept apart from the instances, so the caller must update both.
 */
#include "platform/framework/entities/entity_group.h"

#include <algorithm>
#include <utility>

namespace rt {

EntityGroup::EntityGroup(std::string name, float autoReleaseInterval, int capacity, float expireTime,
                         int priority, GameObject* helper)
    : name_(std::move(name)),
      autoReleaseInterval_(autoReleaseInterval),
      capacity_(capacity),
      expireTime_(expireTime),
      priority_(priority),
      helper_(helper) {
    ReserveReleaseLists();
}

void EntityGroup::ReserveReleaseLists() {
    // The sum is clamped at 0 before the cast, since a negative count would turn into a huge size.
    const auto room = static_cast<std::size_t>(std::max(capacity_ + held_, 0));
    unused_.reserve(room);
    released_.reserve(room);
}

void EntityGroup::HoldInstances(int count) {
    held_ += count;
    ReserveReleaseLists();
}

void EntityGroup::UnholdInstances(int count) {
    held_ = std::max(held_ - count, 0);
}

EntityInstance* EntityGroup::Spawn(const std::string& assetName) {
    for (auto& instance : instances_) {
        // The object is held weakly, so an instance whose object was destroyed elsewhere is passed
        // over here; its record stays until a release pass takes it.
        if (!instance->inUse && instance->assetName == assetName && instance->object.Get() != nullptr) {
            instance->inUse = true;
            return instance.get();
        }
    }
    return nullptr;
}

EntityInstance* EntityGroup::Register(GameObject* object, Asset* asset, const std::string& assetName) {
    auto instance = std::make_unique<EntityInstance>();
    instance->object = object;
    instance->asset = asset;
    instance->assetName = assetName;
    instance->inUse = true;
    instances_.push_back(std::move(instance));
    return instances_.back().get();
}

void EntityGroup::Unspawn(GameObject* object, double now) {
    for (auto& instance : instances_) {
        if (instance->object.Get() == object) {
            instance->inUse = false;
            instance->lastUseTime = now;
            return;
        }
    }
}

void EntityGroup::RemoveEntity(Entity* entity) {
    std::erase(entities_, entity);
}

void EntityGroup::Update(float realElapseSeconds, double now, const ReleaseInstance& release) {
    autoReleaseTime_ += realElapseSeconds;
    if (autoReleaseTime_ < autoReleaseInterval_) return;
    // The timer restarts from 0 and drops the overshoot, so a long frame causes one pass and not
    // several.
    autoReleaseTime_ = 0;

    // Longest-waiting first, so the capacity trim below takes the oldest.
    unused_.clear();
    for (auto& instance : instances_) {
        if (!instance->inUse) unused_.push_back(instance.get());
    }
    std::ranges::sort(unused_, {}, &EntityInstance::lastUseTime);
    // With 12 instances, a capacity of 8 and 2 held, the excess is 2. Instances in use count too,
    // though only unused ones can be released.
    int excess = InstanceCount() - capacity_ - held_;
    released_.clear();
    for (EntityInstance* instance : unused_) {
        const bool expired = held_ == 0 && now - instance->lastUseTime >= expireTime_;
        if (expired || excess > 0) {
            released_.push_back(instance);
            // Expired instances also use up the excess: with an excess of 2 and three expired,
            // those three go and no other is trimmed.
            --excess;
        }
    }
    for (EntityInstance* instance : released_) {
        // The release function needs the record's object and asset, so it must run before the
        // erase that destroys the record.
        release(*instance);
        std::erase_if(instances_, [instance](const auto& owned) { return owned.get() == instance; });
    }
}

void EntityGroup::ReleaseAll(const ReleaseInstance& release) {
    for (auto& instance : instances_) release(*instance);
    instances_.clear();
    entities_.clear();
}

}  // namespace rt
