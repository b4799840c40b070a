#pragma once

#include <functional>
#include <string>

#include "platform/tasks.h"

namespace Game {

// Class-wide scene loading for the procedure nodes. Each call asks SceneSystem::Get() and does
// nothing (or completes at once) without a scene system, except the awaitable load, which must not
// leave its caller waiting: it fails instead.
class SceneUtility {
public:
    static void LoadScene(const std::string& sceneName, std::function<void()> onComplete,
                          std::function<void(float)> onLoadUpdate);
    // Completes when the scene has loaded, reporting each progress value (0 … 1) to `progress` when
    // given. Fails with a GameLogicException naming the scene when there is no scene system or the
    // scene fails to load ("Scene <name> failed to load: <cause>", the cause naming the file, object
    // and field), and with the scene manager's error when the scene is loading or loaded already.
    static rt::Task<> LoadSceneAsync(std::string sceneName, std::function<void(float)> progress = {});
    static void UnloadScene(const std::string& sceneName);
    static rt::Task<> UnloadSceneAsync(std::string sceneName);
};

}  // namespace Game
