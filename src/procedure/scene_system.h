#pragma once

#include <functional>
#include <string>

#include "core/game_system.h"
#include "platform/engine/object.h"
#include "platform/framework/event_manager.h"
#include "platform/framework/reference_pool.h"
#include "platform/tasks.h"

namespace Game {

// Loads and unloads level scenes through the framework's scene manager and turns its completion
// events back into per-request callbacks: each request carries a pooled callback record as its user
// data, and the handlers below answer only events carrying such a record. Created at start-up before
// any level is requested; lives for the whole run.
class SceneSystem : public GameSystem<SceneSystem> {
public:
    // One load request's callbacks; taken from the reference pool at the request and given back when
    // the load succeeds or fails.
    class LoadSceneCallbacks : public rt::IReference {
    public:
        static LoadSceneCallbacks* Create(std::function<void()> onLoadComplete,
                                          std::function<void(const std::string&)> onLoadFailure,
                                          std::function<void(float)> onLoadUpdate);
        void Clear() override;
        // The record a user-data pointer is, when it is one handed out and not yet given back; user
        // data of other code's requests may point at anything.
        static LoadSceneCallbacks* Find(void* userData);

        std::function<void()> onLoadComplete;
        // Given the scene manager's error, which names the file, object and field of the cause.
        std::function<void(const std::string&)> onLoadFailure;
        std::function<void(float)> onLoadUpdate;  // progress 0 … 1
    };

    // One unload request's callbacks. `onUnloadFailed` is kept for the record's shape; an unload
    // failure is not listened to.
    class UnloadSceneCallbacks : public rt::IReference {
    public:
        static UnloadSceneCallbacks* Create(std::function<void()> onUnloadSuccess);
        void Clear() override;
        static UnloadSceneCallbacks* Find(void* userData);

        std::function<void()> onUnloadSuccess;
        std::function<void()> onUnloadFailed;
    };

    explicit SceneSystem(CreateKey key) : GameSystem(key) {}

    // Loads "Level_1_1" from its scene asset path with priority 0. `onLoadFailure` is the awaitable
    // load's way to hear of a failure; plain callers leave it absent. Throws GameLogicException without
    // a scene manager, and passes on the scene manager's error for a scene loading or loaded already.
    void LoadScene(const std::string& sceneName, std::function<void()> onLoadComplete,
                   std::function<void(float)> onLoadUpdate,
                   std::function<void(const std::string&)> onLoadFailure = {});
    // Unloads the scene; without `onComplete` the request carries no user data, so nothing hears of it.
    void UnloadScene(const std::string& sceneName, std::function<void()> onComplete);
    // Completes on the first frame check after the unload succeeded; fails with the scene manager's error
    // when the scene is not loaded.
    rt::Task<> UnloadSceneAsync(std::string sceneName);

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLoadSceneSuccess(void* sender, rt::GameEventArgs& e);
    void OnLoadSceneFailure(void* sender, rt::GameEventArgs& e);
    void OnLoadSceneUpdate(void* sender, rt::GameEventArgs& e);
    void OnUnloadSceneSuccess(void* sender, rt::GameEventArgs& e);

    rt::WeakRef<rt::EventManager> eventComponent;  // the manager the handlers are subscribed on
};

}  // namespace Game
