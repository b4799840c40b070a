#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/game_system.h"
#include "platform/framework/event_handler.h"
#include "platform/framework/game_event_args.h"
#include "platform/framework/reference_pool.h"

namespace Game {

class CustomEntityComponent;
class GameEntityLogic;

// Numbers entities and turns the entity manager's show notices into callbacks. Ids count from 1 per
// show request for the whole run and are never reused. Shows go to the manager with no logic class
// and load priority 1; the success notice is dispatched synchronously, so `onShowComplete` runs
// during the manager's update, after the logic has been shown. A show that fails (a prefab missing,
// broken or refused) reaches `onShowFailure` one event-manager update later with the loader's message;
// a show without one hands the failure to the unobserved-error handler as a rt::SceneLoadError, so a
// broken prefab never goes unnoticed.
class EntitySystem : public GameSystem<EntitySystem> {
public:
    // The callbacks of one show request, carried as its user data. Pooled.
    class ShowEntityCallbacks final : public rt::IReference {
    public:
        static ShowEntityCallbacks* Create();
        void Clear() override;

        int entityId = -1;
        std::function<void(GameEntityLogic*)> onShowComplete;  // may be empty
        // The loader's message (file, object, field); may be empty.
        std::function<void(const std::string& errorMessage)> onShowFailure;
    };

    explicit EntitySystem(CreateKey key);
    // Gives back the records of shows still under way.
    ~EntitySystem() override;

    // The id of this request, or -1 without an entity manager. `entityAssetPath` is relative
    // ("Bus/Bus01"). `onShowComplete` gets the shown logic, or null when it is not a GameEntityLogic.
    int ShowEntity(const std::string& entityAssetPath, const std::string& groupName,
                   std::function<void(GameEntityLogic*)> onShowComplete,
                   std::function<void(const std::string& errorMessage)> onShowFailure = {});
    bool IsEntityLoading(int id) const;
    // Hides the entity owning that logic; null does nothing.
    void HideEntity(GameEntityLogic* entityLogic);
    // Hides the entity, or cancels its load; ids of 0 or less do nothing.
    void HideEntity(int id);

    // Subscribe to / unsubscribe from the event manager's show notices (none without a root or
    // event manager).
    void OnEnable() override;
    void OnDisable() override;

private:
    static CustomEntityComponent* EntityComponent();
    void OnShowEntitySuccess(void* sender, rt::GameEventArgs& e);
    void OnShowEntityFailure(void* sender, rt::GameEventArgs& e);
    // Takes `callbacks` back from the requests under way; false when it is not one of them.
    bool TakeCallbacks(void* callbacks);
    // AssetPathUtility::GetEntityAssetPath, kept per name once the variant is settled, so showing a
    // pooled entity again builds no path; before that it is built into `unsettled`.
    const std::string& EntityAssetPath(const std::string& relativePath, std::string& unsettled);

    int entityId = 0;
    // User data of this system's shows still under way: a few at a time, so a flat list that keeps
    // its room and allocates nothing per show.
    std::vector<void*> pendingCallbacks;
    std::map<std::string, std::string, std::less<>> entityAssetPaths;  // by relative path
};

}  // namespace Game
