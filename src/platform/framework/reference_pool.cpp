/*
 * Recycles objects through one Collection per dynamic type, held in a process-wide registry. The
 * registry's mutex guards the map from type to collection, and each collection's own mutex guards
 * its list and counters. ClearAll holds both, taking the registry's first; other code that needs
 * both must keep that order.
 */
#include "platform/framework/reference_pool.h"

#include <memory>
#include <stdexcept>
#include <unordered_map>

namespace rt {

namespace {

// Every collection ever made, for the process. Collection is the pool's private type, hence the template.
template <class Collection>
struct Registry {
    std::mutex mutex;
    std::unordered_map<std::type_index, std::unique_ptr<Collection>> collections;

    static Registry& Instance() {
        static Registry registry;
        return registry;
    }
};

}  // namespace

ReferencePool::Collection::~Collection() {
    DeleteFree();
}

IReference* ReferencePool::Collection::Take() {
    std::lock_guard lock(mutex_);
    // Counted even when the list is empty, because Acquire then makes a new object. A first
    // acquire gives using 1, unused 0; its release gives using 0, unused 1.
    ++info_.acquireCount;
    ++info_.usingCount;
    if (free_.empty()) return nullptr;
    IReference* reference = free_.back();
    free_.pop_back();
    --info_.unusedCount;
    return reference;
}

void ReferencePool::Collection::Put(IReference* reference) {
    std::lock_guard lock(mutex_);
    free_.push_back(reference);
    ++info_.releaseCount;
    --info_.usingCount;
    ++info_.unusedCount;
}

ReferencePoolInfo ReferencePool::Collection::Info() {
    std::lock_guard lock(mutex_);
    return info_;
}

void ReferencePool::Collection::DeleteFree() {
    std::lock_guard lock(mutex_);
    for (IReference* reference : free_) delete reference;
    free_.clear();
    info_ = {};
}

ReferencePool::Collection& ReferencePool::CollectionOf(const std::type_info& type) {
    auto& registry = Registry<Collection>::Instance();
    std::lock_guard lock(registry.mutex);
    auto& slot = registry.collections[std::type_index(type)];
    // The map holds pointers, so a rehash does not move the collections and references handed out
    // earlier stay valid.
    if (!slot) slot = std::make_unique<Collection>();
    return *slot;
}

void ReferencePool::Release(IReference* reference) {
    if (reference == nullptr) throw std::invalid_argument("Reference is invalid.");
    Collection& collection = CollectionOf(typeid(*reference));
    // Runs with no pool lock held, so Clear may itself release other references, and before Put,
    // so no other thread can acquire a half-cleared object.
    reference->Clear();
    collection.Put(reference);
}

ReferencePoolInfo ReferencePool::GetInfo(const std::type_info& type) {
    return CollectionOf(type).Info();
}

void ReferencePool::ClearAll() {
    auto& registry = Registry<Collection>::Instance();
    std::lock_guard lock(registry.mutex);
    for (auto& [type, collection] : registry.collections) collection->DeleteFree();
}

}  // namespace rt
