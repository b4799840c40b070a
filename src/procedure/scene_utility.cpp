/*
 * Forwards scene requests from static methods to the current SceneSystem. The awaitable load
 * bridges callbacks to a task: the success callback sets the result of a completion source, the
 * failure callback sets its exception, and the routine awaits that source.
 */
#include "procedure/scene_utility.h"

#include <fmt/format.h>

#include "core/game_logic_exception.h"
#include "procedure/scene_system.h"

namespace Game {

void SceneUtility::LoadScene(const std::string& sceneName, std::function<void()> onComplete,
                             std::function<void(float)> onLoadUpdate) {
    if (SceneSystem* system = SceneSystem::Get())
        system->LoadScene(sceneName, std::move(onComplete), std::move(onLoadUpdate));
}

rt::Task<> SceneUtility::LoadSceneAsync(std::string sceneName, std::function<void(float)> progress) {
    SceneSystem* system = SceneSystem::Get();
    if (system == nullptr)
        throw GameLogicException(fmt::format("No SceneSystem to load scene {0}", sceneName));
    rt::CompletionSource<> completion;
    std::function<void(float)> onLoadUpdate;
    // Wrapped only when given: a lambda around an empty function would count as set, and calling
    // it would throw std::bad_function_call.
    if (progress) onLoadUpdate = [progress](float value) { progress(value); };
    // The cause goes into the message: it is the last line a failed run prints.
    auto onLoadFailure = [completion, sceneName](const std::string& cause) mutable {
        completion.TrySetException(std::make_exception_ptr(
            GameLogicException(fmt::format("Scene {0} failed to load: {1}", sceneName, cause))));
    };
    // If this call itself throws, the routine ends before the await and its task fails with that
    // error, unwrapped.
    system->LoadScene(
        sceneName, [completion]() mutable { completion.TrySetResult(); }, std::move(onLoadUpdate),
        std::move(onLoadFailure));
    co_await completion.Task();
}

void SceneUtility::UnloadScene(const std::string& sceneName) {
    if (SceneSystem* system = SceneSystem::Get()) system->UnloadScene(sceneName, nullptr);
}

// Without a scene system this completes at once, so callers cannot take completion as proof of an
// unload.
rt::Task<> SceneUtility::UnloadSceneAsync(std::string sceneName) {
    SceneSystem* system = SceneSystem::Get();
    if (system == nullptr) co_return;
    co_await system->UnloadSceneAsync(std::move(sceneName));
}

}  // namespace Game
