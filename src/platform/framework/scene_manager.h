#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/framework/framework_component.h"
#include "platform/scene_loader/scene_events.h"

namespace rt {

class Asset;
class Scene;

// The framework's scene manager: loads ".scene" assets through the resource manager into engine
// scenes named after the file ("Level_1_1"), and unloads them. Results are reported as events on the
// framework's event manager (scene_events.h), fired queued, never as callbacks:
//   load   → LoadSceneUpdateEventArgs(0) at once; when the file arrives (a later frame) it is built,
//            then LoadSceneUpdateEventArgs(1) and LoadSceneSuccessEventArgs, or LoadSceneFailureEventArgs
//            naming the file, object path and field when it cannot be read or built;
//   unload → the engine scene is unloaded (its objects go at the end of the frame) and
//            UnloadSceneSuccessEventArgs is fired.
// Without an event manager the reports are dropped. Main thread only.
class SceneManager : public FrameworkComponent {
public:
    // Starts loading the scene asset at `sceneAssetName`. Loads complete in request order, so
    // `priority` orders nothing. Throws std::logic_error when the scene is loading or loaded already,
    // or when there is no resource manager.
    void LoadScene(const std::string& sceneAssetName, int priority = 0, void* userData = nullptr);
    // Unloads a loaded scene. Throws std::logic_error when it is not loaded (still loading included).
    void UnloadScene(const std::string& sceneAssetName, void* userData = nullptr);

    bool SceneIsLoading(const std::string& sceneAssetName) const;
    bool SceneIsLoaded(const std::string& sceneAssetName) const;
    // The engine scene built from the asset, or null.
    Scene* GetLoadedScene(const std::string& sceneAssetName) const;
    std::vector<std::string> GetLoadedSceneAssetNames() const;

private:
    void OnAssetLoaded(const std::string& sceneAssetName, Asset* asset, float duration, void* userData);
    void OnAssetFailed(const std::string& sceneAssetName, const std::string& errorMessage, void* userData);
    void Report(GameEventArgs* e);

    std::set<std::string> loading_;
    std::map<std::string, Scene*> loaded_;
};

}  // namespace rt
