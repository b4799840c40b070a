#pragma once

#include <functional>
#include <string>
#include <utility>

#include "entity/game_entity_logic.h"
#include "platform/tasks/task.h"

namespace Game {

// Class-wide show and hide helpers over EntitySystem::Get(). Without the system they do nothing and
// answer the neutral value given; the awaitable shows then never complete.
class EntityUtility {
public:
    // The request's id, or -1 without a system. A failure without `onShowFailure` goes to the
    // unobserved-error handler (EntitySystem).
    static int ShowEntity(const std::string& entityAssetPath, const std::string& groupName,
                          std::function<void(GameEntityLogic*)> onShowComplete = {},
                          std::function<void(const std::string& errorMessage)> onShowFailure = {});
    // Completes with the shown logic (null when it is not a GameEntityLogic), then calls
    // `onComplete`. A failed show fails it with a rt::SceneLoadError carrying the loader's message
    // (file, object, field), so the awaiting load ends with it instead of waiting for ever.
    static rt::Task<GameEntityLogic*> ShowEntityAsync(const std::string& entityAssetPath,
                                                      const std::string& groupName,
                                                      std::function<void()> onComplete = {});
    // The same, converted to T: null when the shown logic is of another class.
    template <class T>
    static rt::Task<T*> ShowEntityAsync(std::string entityAssetPath, std::string groupName,
                                        std::function<void()> onComplete = {}) {
        GameEntityLogic* logic = co_await ShowEntityAsync(entityAssetPath, groupName, std::move(onComplete));
        co_return dynamic_cast<T*>(logic);
    }
    static void HideEntity(int entityId);
    static void HideEntity(GameEntityLogic* entity);
    // Hides the entity only while it is still loading, which cancels the load.
    static void TryStopEntityLoading(int id);
};

}  // namespace Game
