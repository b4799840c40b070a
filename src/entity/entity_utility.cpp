/*
 * Forwards show and hide requests to the entity system, which each call looks up afresh, so no
 * pointer to it is kept here. The awaitable show is a callback show underneath: one callback
 * completes a task with the logic, the other fails it with the loader's message.
 */
#include "entity/entity_utility.h"

#include "entity/entity_system.h"
#include "platform/scene_loader/scene_load_error.h"
#include "platform/tasks/completion_source.h"

namespace Game {

int EntityUtility::ShowEntity(const std::string& entityAssetPath, const std::string& groupName,
                              std::function<void(GameEntityLogic*)> onShowComplete,
                              std::function<void(const std::string& errorMessage)> onShowFailure) {
    EntitySystem* system = EntitySystem::Get();
    return system != nullptr ? system->ShowEntity(entityAssetPath, groupName, std::move(onShowComplete),
                                                  std::move(onShowFailure))
                             : -1;
}

rt::Task<GameEntityLogic*> EntityUtility::ShowEntityAsync(const std::string& entityAssetPath,
                                                          const std::string& groupName,
                                                          std::function<void()> onComplete) {
    // Copied into both callbacks, because this local is gone once the function returns while they
    // may run later.
    rt::CompletionSource<GameEntityLogic*> source;
    // The returned id is dropped, so an awaiting caller gets none to cancel this load with.
    ShowEntity(
        entityAssetPath, groupName,
        [source, onComplete = std::move(onComplete)](GameEntityLogic* logic) mutable {
            source.TrySetResult(logic);
            if (onComplete) onComplete();
        },
        [source](const std::string& errorMessage) mutable {
            source.TrySetException(std::make_exception_ptr(rt::SceneLoadError(errorMessage)));
        });
    return source.Task();
}

void EntityUtility::HideEntity(int entityId) {
    if (EntitySystem* system = EntitySystem::Get()) system->HideEntity(entityId);
}

void EntityUtility::HideEntity(GameEntityLogic* entity) {
    if (EntitySystem* system = EntitySystem::Get()) system->HideEntity(entity);
}

void EntityUtility::TryStopEntityLoading(int id) {
    EntitySystem* system = EntitySystem::Get();
    // Without the loading test, HideEntity would also take down an entity that is already shown.
    if (system != nullptr && system->IsEntityLoading(id)) system->HideEntity(id);
}

}  // namespace Game
