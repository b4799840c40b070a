/*
 * Sends load and unload requests to the framework's scene manager and routes the resulting events
 * back to the caller's callbacks. Each request with callbacks takes a pooled record, whose address
 * travels as user data and is kept in a set of live records. A handler looks that address up
 * before it casts or reads it, so events of other requests are ignored. Progress events leave the
 * record live; success, a load failure or a request that throws gives it back. Handlers are
 * subscribed in OnEnable and removed in OnDisable.
 */
#include "procedure/scene_system.h"

#include <fmt/format.h>

#include <unordered_set>

#include "core/game_logic_exception.h"
#include "core/log.h"
#include "data/asset_path_utility.h"
#include "platform/framework/scene_manager.h"

namespace Game {

namespace {

// Throws before the callers create a record, so this failure leaves nothing to give back. The
// scene name serves only the message.
rt::SceneManager* SceneComponent(const std::string& sceneName) {
    auto* manager = rt::FrameworkComponents::Get<rt::SceneManager>();
    if (manager == nullptr)
        throw GameLogicException(fmt::format("No scene manager for scene {0}", sceneName));
    return manager;
}

// The records handed out and not yet given back, by address.
template <class Record>
std::unordered_set<const void*>& LiveRecords() {
    // Each record type has its own set, so a load record's address is never found by an unload
    // lookup. Keys are plain addresses, which can be compared without reading what they point at.
    static std::unordered_set<const void*> live;
    return live;
}

template <class Record>
Record* FindLive(void* userData) {
    // The membership test has to come before the cast: only an address put in by Create is known
    // to be a Record.
    return LiveRecords<Record>().contains(userData) ? static_cast<Record*>(userData) : nullptr;
}

}  // namespace

SceneSystem::LoadSceneCallbacks* SceneSystem::LoadSceneCallbacks::Create(
    std::function<void()> onLoadComplete, std::function<void(const std::string&)> onLoadFailure,
    std::function<void(float)> onLoadUpdate) {
    // A pooled record may have served before, so all three callbacks are assigned, empty ones
    // included.
    auto* callbacks = rt::ReferencePool::Acquire<LoadSceneCallbacks>();
    callbacks->onLoadComplete = std::move(onLoadComplete);
    callbacks->onLoadFailure = std::move(onLoadFailure);
    callbacks->onLoadUpdate = std::move(onLoadUpdate);
    // Registered before the record reaches the scene manager, so even an event raised during the
    // request would find it.
    LiveRecords<LoadSceneCallbacks>().insert(callbacks);
    return callbacks;
}

SceneSystem::LoadSceneCallbacks* SceneSystem::LoadSceneCallbacks::Find(void* userData) {
    return FindLive<LoadSceneCallbacks>(userData);
}

void SceneSystem::LoadSceneCallbacks::Clear() {
    // Once erased, the address is no longer recognised, so a late event carrying it is ignored
    // until the record is handed out again.
    LiveRecords<LoadSceneCallbacks>().erase(this);
    // Emptying the functions also frees what they captured; otherwise an idle record in the pool
    // would keep it alive.
    onLoadComplete = nullptr;
    onLoadFailure = nullptr;
    onLoadUpdate = nullptr;
}

SceneSystem::UnloadSceneCallbacks* SceneSystem::UnloadSceneCallbacks::Create(
    std::function<void()> onUnloadSuccess) {
    auto* callbacks = rt::ReferencePool::Acquire<UnloadSceneCallbacks>();
    callbacks->onUnloadSuccess = std::move(onUnloadSuccess);
    LiveRecords<UnloadSceneCallbacks>().insert(callbacks);
    return callbacks;
}

SceneSystem::UnloadSceneCallbacks* SceneSystem::UnloadSceneCallbacks::Find(void* userData) {
    return FindLive<UnloadSceneCallbacks>(userData);
}

void SceneSystem::UnloadSceneCallbacks::Clear() {
    LiveRecords<UnloadSceneCallbacks>().erase(this);
    onUnloadSuccess = nullptr;
    onUnloadFailed = nullptr;
}

void SceneSystem::OnEnable() {
    GameSystem::OnEnable();
    rt::EventManager* events = rt::FrameworkComponents::Get<rt::EventManager>();
    // Without an event manager nothing is subscribed, and requests made through this system get no
    // callbacks.
    if (events == nullptr) return;
    eventComponent = events;
    events->Subscribe(rt::LoadSceneSuccessEventArgs::EventId(),
                      rt::EventHandler::Bind(this, &SceneSystem::OnLoadSceneSuccess));
    events->Subscribe(rt::LoadSceneFailureEventArgs::EventId(),
                      rt::EventHandler::Bind(this, &SceneSystem::OnLoadSceneFailure));
    events->Subscribe(rt::LoadSceneUpdateEventArgs::EventId(),
                      rt::EventHandler::Bind(this, &SceneSystem::OnLoadSceneUpdate));
    events->Subscribe(rt::UnloadSceneSuccessEventArgs::EventId(),
                      rt::EventHandler::Bind(this, &SceneSystem::OnUnloadSceneSuccess));
}

void SceneSystem::OnDisable() {
    GameSystem::OnDisable();
    // Unsubscribes from the manager used in OnEnable, not from whichever one is registered now.
    // Null means there was no subscription or that manager is gone.
    rt::EventManager* events = eventComponent.Get();
    eventComponent = nullptr;
    if (events == nullptr) return;
    // Bind makes new handler objects here, so removal relies on handlers with the same object and
    // method comparing equal; each pair must match its Subscribe in OnEnable.
    events->Unsubscribe(rt::LoadSceneSuccessEventArgs::EventId(),
                        rt::EventHandler::Bind(this, &SceneSystem::OnLoadSceneSuccess));
    events->Unsubscribe(rt::LoadSceneFailureEventArgs::EventId(),
                        rt::EventHandler::Bind(this, &SceneSystem::OnLoadSceneFailure));
    events->Unsubscribe(rt::LoadSceneUpdateEventArgs::EventId(),
                        rt::EventHandler::Bind(this, &SceneSystem::OnLoadSceneUpdate));
    events->Unsubscribe(rt::UnloadSceneSuccessEventArgs::EventId(),
                        rt::EventHandler::Bind(this, &SceneSystem::OnUnloadSceneSuccess));
}

void SceneSystem::LoadScene(const std::string& sceneName, std::function<void()> onLoadComplete,
                            std::function<void(float)> onLoadUpdate,
                            std::function<void(const std::string&)> onLoadFailure) {
    // Looked up before the record is created, so a missing manager cannot leave a record in the
    // live set.
    rt::SceneManager* manager = SceneComponent(sceneName);
    LoadSceneCallbacks* callbacks = LoadSceneCallbacks::Create(
        std::move(onLoadComplete), std::move(onLoadFailure), std::move(onLoadUpdate));
    try {
        manager->LoadScene(AssetPathUtility::GetSceneAssetPath(sceneName), 0, callbacks);
    } catch (...) {
        // A request that threw has no completion event to wait for, so the record is given back
        // here; the caller still receives the original error.
        rt::ReferencePool::Release(callbacks);
        throw;
    }
}

void SceneSystem::UnloadScene(const std::string& sceneName, std::function<void()> onComplete) {
    rt::SceneManager* manager = SceneComponent(sceneName);
    const std::string assetPath = AssetPathUtility::GetSceneAssetPath(sceneName);
    // An empty callback needs no record, so none is taken from the pool.
    if (!onComplete) {
        manager->UnloadScene(assetPath);
        return;
    }
    UnloadSceneCallbacks* callbacks = UnloadSceneCallbacks::Create(std::move(onComplete));
    try {
        manager->UnloadScene(assetPath, callbacks);
    } catch (...) {
        rt::ReferencePool::Release(callbacks);
        throw;
    }
}

rt::Task<> SceneSystem::UnloadSceneAsync(std::string sceneName) {
    // Shared between this routine and the callback, so the callback can still write the flag if
    // the routine has been destroyed in the meantime.
    auto unloaded = std::make_shared<bool>(false);
    UnloadScene(sceneName, [unloaded] { *unloaded = true; });
    while (!*unloaded) co_await rt::NextFrame();
}

void SceneSystem::OnLoadSceneSuccess(void* /*sender*/, rt::GameEventArgs& e) {
    auto* args = dynamic_cast<rt::LoadSceneSuccessEventArgs*>(&e);
    // Two filters: the event must be of the expected type, and its user data must be a live load
    // record.
    LoadSceneCallbacks* callbacks = args == nullptr ? nullptr : LoadSceneCallbacks::Find(args->userData);
    if (callbacks == nullptr) return;
    // Given back even when the callback throws.
    rt::detail::ReleaseOnExit release{callbacks};
    // The record is still in use during the callback, so a request started from inside it gets a
    // different record.
    if (callbacks->onLoadComplete) callbacks->onLoadComplete();
}

void SceneSystem::OnLoadSceneFailure(void* /*sender*/, rt::GameEventArgs& e) {
    auto* args = dynamic_cast<rt::LoadSceneFailureEventArgs*>(&e);
    LoadSceneCallbacks* callbacks = args == nullptr ? nullptr : LoadSceneCallbacks::Find(args->userData);
    if (callbacks == nullptr) return;
    // Logged even when the caller gave no failure callback, but only for requests made through
    // this system.
    Log::Error(args->errorMessage);
    rt::detail::ReleaseOnExit release{callbacks};
    if (callbacks->onLoadFailure) callbacks->onLoadFailure(args->errorMessage);
}

void SceneSystem::OnLoadSceneUpdate(void* /*sender*/, rt::GameEventArgs& e) {
    auto* args = dynamic_cast<rt::LoadSceneUpdateEventArgs*>(&e);
    LoadSceneCallbacks* callbacks = args == nullptr ? nullptr : LoadSceneCallbacks::Find(args->userData);
    // The record is not released here, because further progress events and the final success or
    // failure still need it.
    if (callbacks != nullptr && callbacks->onLoadUpdate) callbacks->onLoadUpdate(args->progress);
}

void SceneSystem::OnUnloadSceneSuccess(void* /*sender*/, rt::GameEventArgs& e) {
    auto* args = dynamic_cast<rt::UnloadSceneSuccessEventArgs*>(&e);
    UnloadSceneCallbacks* callbacks = args == nullptr ? nullptr : UnloadSceneCallbacks::Find(args->userData);
    // Unloads requested without a callback also end here, as they have no record.
    if (callbacks == nullptr) return;
    // The record ends with its request.
    rt::detail::ReleaseOnExit release{callbacks};
    if (callbacks->onUnloadSuccess) callbacks->onUnloadSuccess();
}

}  // namespace Game
