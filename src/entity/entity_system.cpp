/*
 * Shows and hides entities by id through the entity manager and brings each outcome back to the
 * caller's callbacks. ShowEntity puts the callbacks in a pooled record, lists it in
 * pendingCallbacks and sends it along as the show's user data; the success and failure events
 * return that pointer. Whoever finishes a show takes the record off the list with TakeCallbacks
 * before releasing it, so it goes back to the pool only once.
 */
#include "entity/entity_system.h"

#include <utility>
#include <vector>

#include "core/framework.h"
#include "data/asset_path_utility.h"
#include "data/variants/game_variant_system.h"
#include "entity/custom_entity_component.h"
#include "entity/game_entity_logic.h"
#include "entity/load_check.h"
#include "platform/framework/entities/entity_events.h"

namespace Game {

EntitySystem::ShowEntityCallbacks* EntitySystem::ShowEntityCallbacks::Create() {
    return rt::ReferencePool::Acquire<ShowEntityCallbacks>();
}

// Dropping the functions frees whatever they captured. The id -1 matches nothing HideEntity
// searches for, as that method turns away ids of 0 and below.
void EntitySystem::ShowEntityCallbacks::Clear() {
    entityId = -1;
    onShowComplete = nullptr;
    onShowFailure = nullptr;
}

EntitySystem::EntitySystem(CreateKey key) : GameSystem(key) {
    // Room for 16 shows under way at once before the list has to allocate again.
    pendingCallbacks.reserve(16);
}

// Subscribed once registered rather than in the constructor, so a system refused by the registry
// leaves no handler behind.
void EntitySystem::OnEnable() {
    SystemBase::OnEnable();
    if (rt::EventManager* events = Framework::EventComponent()) {
        events->Subscribe(rt::ShowEntitySuccessEventArgs::EventId(),
                          rt::EventHandler::Bind(this, &EntitySystem::OnShowEntitySuccess));
        events->Subscribe(rt::ShowEntityFailureEventArgs::EventId(),
                          rt::EventHandler::Bind(this, &EntitySystem::OnShowEntityFailure));
    }
}

EntitySystem::~EntitySystem() {
    // Shows still pending end silently: their records return to the pool and neither callback
    // runs.
    for (void* pending : pendingCallbacks)
        rt::ReferencePool::Release(static_cast<ShowEntityCallbacks*>(pending));
}

void EntitySystem::OnDisable() {
    SystemBase::OnDisable();
    rt::EventManager* events = Framework::EventComponent();
    if (events == nullptr) return;
    const auto success = rt::EventHandler::Bind(this, &EntitySystem::OnShowEntitySuccess);
    const auto failure = rt::EventHandler::Bind(this, &EntitySystem::OnShowEntityFailure);
    // OnEnable subscribes nothing when there is no event manager, so each handler is removed only
    // if Check finds it.
    if (events->Check(rt::ShowEntitySuccessEventArgs::EventId(), success)) {
        events->Unsubscribe(rt::ShowEntitySuccessEventArgs::EventId(), success);
    }
    if (events->Check(rt::ShowEntityFailureEventArgs::EventId(), failure)) {
        events->Unsubscribe(rt::ShowEntityFailureEventArgs::EventId(), failure);
    }
}

// Asked again on every call: the handle answers null once the manager is gone.
CustomEntityComponent* EntitySystem::EntityComponent() {
    return Framework::EntityComponent();
}

int EntitySystem::ShowEntity(const std::string& entityAssetPath, const std::string& groupName,
                             std::function<void(GameEntityLogic*)> onShowComplete,
                             std::function<void(const std::string& errorMessage)> onShowFailure) {
    CustomEntityComponent* manager = EntityComponent();
    // Without a manager neither callback will run; the caller learns of it only from the -1.
    if (manager == nullptr) return -1;
    ShowEntityCallbacks* callbacks = ShowEntityCallbacks::Create();
    callbacks->onShowComplete = std::move(onShowComplete);
    callbacks->onShowFailure = std::move(onShowFailure);
    // Kept in a local because a completion callback may run inside the show and call ShowEntity
    // again, moving the counter on.
    const int id = ++entityId;
    // Stored before the show: a pooled instance is shown, and its record released, inside the call.
    callbacks->entityId = id;
    pendingCallbacks.push_back(callbacks);
    try {
        // Backs the reference EntityAssetPath returns for a path it does not store, so it must
        // live until the manager's call ends.
        std::string unsettled;
        manager->ShowEntity(id, nullptr, EntityAssetPath(entityAssetPath, unsettled), groupName, 1,
                            callbacks);
    } catch (...) {
        // If the success handler ran before the throw, it has already taken and released the
        // record; TakeCallbacks then answers false and prevents a second release.
        if (TakeCallbacks(callbacks)) rt::ReferencePool::Release(callbacks);
        throw;
    }
    return id;
}

bool EntitySystem::IsEntityLoading(int id) const {
    CustomEntityComponent* manager = EntityComponent();
    return manager != nullptr && manager->IsLoadingEntity(id);
}

void EntitySystem::HideEntity(GameEntityLogic* entityLogic) {
    CustomEntityComponent* manager = EntityComponent();
    if (entityLogic == nullptr || manager == nullptr) return;
    manager->HideEntity(entityLogic->GetEntity());
}

void EntitySystem::HideEntity(int id) {
    CustomEntityComponent* manager = EntityComponent();
    if (id <= 0 || manager == nullptr) return;
    // Asked before hiding, because hiding cancels the load and the answer would be lost.
    const bool cancelsLoad = manager->IsLoadingEntity(id);
    manager->HideEntity(id);
    // A cancelled load sends no notice, so its record comes back here.
    if (!cancelsLoad) return;
    for (void* pending : pendingCallbacks) {
        auto* callbacks = static_cast<ShowEntityCallbacks*>(pending);
        if (callbacks->entityId != id) continue;
        // This erases from the list being walked and invalidates the loop's iterators, so the loop
        // must be left right after.
        TakeCallbacks(pending);
        rt::ReferencePool::Release(callbacks);
        return;
    }
}

const std::string& EntitySystem::EntityAssetPath(const std::string& relativePath, std::string& unsettled) {
    if (auto known = entityAssetPaths.find(relativePath); known != entityAssetPaths.end())
        return known->second;
    std::string path = AssetPathUtility::GetEntityAssetPath(relativePath);
    const GameVariantSystem* variants = GameVariantSystem::Get();
    // While the variant's list is still loading, a path may name the common folder and later
    // change to the variant's. Storing it now would fix the early answer for good, so it is handed
    // back through `unsettled` instead.
    if (variants == nullptr || !variants->Settled()) {
        unsettled = std::move(path);
        return unsettled;
    }
    return entityAssetPaths.emplace(relativePath, std::move(path)).first->second;
}

bool EntitySystem::TakeCallbacks(void* callbacks) {
    // Compares bare pointers without reading through them, so it can be asked about user data that
    // is not a record of this system. After true, the caller has to release the record.
    return std::erase(pendingCallbacks, callbacks) > 0;
}

void EntitySystem::OnShowEntitySuccess(void* /*sender*/, rt::GameEventArgs& e) {
    auto* success = dynamic_cast<rt::ShowEntitySuccessEventArgs*>(&e);
    // The list check comes before the cast: user data from a show started elsewhere is not in the
    // list and is left alone.
    if (success == nullptr || !TakeCallbacks(success->userData)) return;
    auto* callbacks = static_cast<ShowEntityCallbacks*>(success->userData);
    // Holds the record until the handler is left, even by an exception, since the running callback
    // is stored inside it.
    const rt::detail::ReleaseOnExit release{callbacks};
    if (callbacks->onShowComplete) {
        rt::EntityLogic* logic = success->entity != nullptr ? success->entity->Logic() : nullptr;
        // The callback receives null when the entity has no logic or its logic is not a
        // GameEntityLogic, so it must be ready for that.
        callbacks->onShowComplete(dynamic_cast<GameEntityLogic*>(logic));
    }
}

void EntitySystem::OnShowEntityFailure(void* /*sender*/, rt::GameEventArgs& e) {
    auto* failure = dynamic_cast<rt::ShowEntityFailureEventArgs*>(&e);
    if (failure == nullptr || !TakeCallbacks(failure->userData)) return;
    auto* callbacks = static_cast<ShowEntityCallbacks*>(failure->userData);
    const rt::detail::ReleaseOnExit release{callbacks};
    if (callbacks->onShowFailure) {
        callbacks->onShowFailure(failure->errorMessage);
        // Leaving here keeps a failure the caller has handled from also being reported as
        // unobserved.
        return;
    }
    // Nobody waits for this show (a passenger, a traffic car): the run must still learn of it.
    LoadCheck::ReportUnobserved(failure->errorMessage);
}

}  // namespace Game
