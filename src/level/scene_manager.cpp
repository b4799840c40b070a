/*
 * Keeps the one current manager and passes each frame and lifecycle hook on to the listed
 * elements. Every forward goes through ForEachElement, which sets the order and the skipping for
 * all of them.
 */
#include "level/scene_manager.h"

#include "core/game_logic_exception.h"
#include "platform/engine/time.h"

namespace Game {

rt::WeakRef<SceneManager> SceneManager::current;

void SceneManager::OnEnable() {
    if (current) throw GameLogicException("场景中有多个SceneManager");
    current = this;
}

void SceneManager::OnDisable() {
    // A manager refused by OnEnable never became current, so disabling it must not clear the one
    // that did.
    if (current.Get() == this) current = nullptr;
}

void SceneManager::Update() {
    const float elapseSeconds = rt::Time::deltaTime();
    const float realElapseSeconds = rt::Time::unscaledDeltaTime();
    ForEachElement([=](SceneElement& element) { element.OnUpdate(elapseSeconds, realElapseSeconds); });
}

// Calls the hook in array order and passes over destroyed elements. Without the test against this,
// a manager in its own list would re-enter the same forward without end.
template <class Hook>
void SceneManager::ForEachElement(Hook hook) {
    for (const rt::ObjectRef<SceneElement>& ref : sceneElements) {
        // The manager may list itself; its own hooks are these forwards.
        if (SceneElement* element = ref.Get(); element != nullptr && element != this) hook(*element);
    }
}

void SceneManager::OnSceneLoadComplete() {
    ForEachElement([](SceneElement& element) { element.OnSceneLoadComplete(); });
}

void SceneManager::OnGameStart() {
    ForEachElement([](SceneElement& element) { element.OnGameStart(); });
}

void SceneManager::OnGameComplete() {
    ForEachElement([](SceneElement& element) { element.OnGameComplete(); });
}

void SceneManager::OnSceneUnLoad() {
    ForEachElement([](SceneElement& element) { element.OnSceneUnLoad(); });
}

void SceneManager::OnGameLose() {
    ForEachElement([](SceneElement& element) { element.OnGameLose(); });
}

}  // namespace Game
