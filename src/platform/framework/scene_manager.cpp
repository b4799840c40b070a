/*
 * Turns scene assets into engine scenes in two halves joined by the resource manager's callbacks.
 * LoadScene checks the request, records the name in loading_ and asks for the asset; OnAssetLoaded
 * later builds the objects, gives the asset back and records the result in loaded_, while
 * OnAssetFailed only clears the mark. Both tables are keyed by the exact asset name, so that
 * string must be the same in every call. Outcomes leave through Report, but misuse by the caller
 * throws at once.
 */
#include "platform/framework/scene_manager.h"

#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "platform/engine/engine_loop.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/framework/assets/object_tree_asset.h"
#include "platform/framework/event_manager.h"
#include "platform/framework/resource_manager.h"
#include "platform/scene_loader/instantiate.h"

namespace rt {

void SceneManager::LoadScene(const std::string& sceneAssetName, int /*priority*/, void* userData) {
    if (SceneIsLoading(sceneAssetName)) {
        throw std::logic_error(fmt::format("Scene asset '{0}' is being loaded.", sceneAssetName));
    }
    if (SceneIsLoaded(sceneAssetName)) {
        throw std::logic_error(fmt::format("Scene asset '{0}' is already loaded.", sceneAssetName));
    }
    auto* resources = FrameworkComponents::Get<ResourceManager>();
    if (resources == nullptr) {
        throw std::logic_error(fmt::format("No resource manager to load scene asset '{0}'.", sceneAssetName));
    }
    // Marked before the request goes out, so a second LoadScene for the same name throws until one
    // of the callbacks erases the mark.
    loading_.insert(sceneAssetName);
    Report(LoadSceneUpdateEventArgs::Create(sceneAssetName, 0.0f, userData));
    // The callbacks may come after this manager is gone.
    WeakRef<SceneManager> self(this);
    LoadAssetCallbacks callbacks;
    callbacks.success = [self](const std::string& name, Asset* asset, float duration, void* data) {
        if (SceneManager* manager = self.Get()) {
            manager->OnAssetLoaded(name, asset, duration, data);
        } else if (auto* owner = FrameworkComponents::Get<ResourceManager>()) {
            // With the manager gone nobody will build from this asset, so its hold is given back
            // here instead of being kept for good.
            owner->UnloadAsset(asset);
        }
    };
    callbacks.failure = [self](const std::string& name, LoadResourceStatus /*status*/,
                               const std::string& message, void* data) {
        // A failed load brings no asset, so there is nothing to give back when the manager is
        // gone.
        if (SceneManager* manager = self.Get()) manager->OnAssetFailed(name, message, data);
    };
    resources->LoadAsset(sceneAssetName, ObjectTreeAsset::Type(), std::move(callbacks), userData);
}

void SceneManager::OnAssetLoaded(const std::string& sceneAssetName, Asset* asset, float duration,
                                 void* userData) {
    const auto started = std::chrono::steady_clock::now();
    auto* resources = FrameworkComponents::Get<ResourceManager>();
    // Erased ahead of the checks so that each way out, failure included, leaves the name free to
    // be requested again.
    loading_.erase(sceneAssetName);
    // The cast yields null for an asset of another type as well as for a null asset, and both end
    // in the failure report below.
    const auto* tree = dynamic_cast<const ObjectTreeAsset*>(asset);
    Engine* engine = Engine::Current();
    std::string error;
    Scene* scene = nullptr;
    if (tree == nullptr || engine == nullptr) {
        error = fmt::format("{0}: not a scene the engine can build", sceneAssetName);
    } else {
        Report(LoadSceneUpdateEventArgs::Create(sceneAssetName, 1.0f, userData));
        // stem() drops the directories and the last extension: "Maps/Level_1_1.scene" becomes
        // "Level_1_1".
        scene = engine->CreateScene(std::filesystem::path(sceneAssetName).stem().string());
        try {
            InstantiateRoots(*tree, scene);
        } catch (const std::exception& e) {
            error = e.what();
            // A throw can leave some roots already built, so the whole scene is unloaded. The null
            // scene then selects the failure report.
            engine->UnloadScene(scene);
            scene = nullptr;
        }
    }
    // The built objects hold nothing of the file.
    if (resources != nullptr) resources->UnloadAsset(asset);
    if (scene == nullptr) {
        Report(LoadSceneFailureEventArgs::Create(sceneAssetName, error, userData));
        return;
    }
    loaded_[sceneAssetName] = scene;
    // The reported time is the load plus the build: a 0.5 s load followed by a 0.2 s build reports
    // 0.7 s.
    const std::chrono::duration<float> built = std::chrono::steady_clock::now() - started;
    Report(LoadSceneSuccessEventArgs::Create(sceneAssetName, duration + built.count(), userData));
}

void SceneManager::OnAssetFailed(const std::string& sceneAssetName, const std::string& errorMessage,
                                 void* userData) {
    loading_.erase(sceneAssetName);
    Report(LoadSceneFailureEventArgs::Create(sceneAssetName, errorMessage, userData));
}

void SceneManager::UnloadScene(const std::string& sceneAssetName, void* userData) {
    auto it = loaded_.find(sceneAssetName);
    if (it == loaded_.end()) {
        throw std::logic_error(fmt::format("Scene asset '{0}' is not loaded yet.", sceneAssetName));
    }
    // Copied out first, because erasing the entry invalidates the iterator.
    Scene* scene = it->second;
    loaded_.erase(it);
    // Without a current engine only the record is dropped, and the success event is still
    // reported.
    if (Engine* engine = Engine::Current()) engine->UnloadScene(scene);
    Report(UnloadSceneSuccessEventArgs::Create(sceneAssetName, userData));
}

bool SceneManager::SceneIsLoading(const std::string& sceneAssetName) const {
    return loading_.contains(sceneAssetName);
}

bool SceneManager::SceneIsLoaded(const std::string& sceneAssetName) const {
    return loaded_.contains(sceneAssetName);
}

Scene* SceneManager::GetLoadedScene(const std::string& sceneAssetName) const {
    auto it = loaded_.find(sceneAssetName);
    return it == loaded_.end() ? nullptr : it->second;
}

// Names come in the map's sorted order, not in load order. The list is a copy, so a caller can
// unload scenes while walking it.
std::vector<std::string> SceneManager::GetLoadedSceneAssetNames() const {
    std::vector<std::string> names;
    for (const auto& [name, scene] : loaded_) names.push_back(name);
    return names;
}

// Takes over the event: it goes to the event manager, or straight back to the reference pool when
// there is none, so callers must not touch it afterwards.
void SceneManager::Report(GameEventArgs* e) {
    if (auto* events = FrameworkComponents::Get<EventManager>()) {
        events->Fire(this, e);
    } else {
        ReferencePool::Release(e);
    }
}

}  // namespace rt
