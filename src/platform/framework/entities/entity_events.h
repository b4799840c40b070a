#pragma once

#include <string>

#include "platform/framework/game_event_args.h"

namespace rt {

class Entity;

// The entity manager's show reports, fired on the framework's event manager. `userData` is the
// show request's user data as the caller gave it (not the manager's show-info record). The event
// manager returns them to the reference pool after dispatch.

// The entity is shown: its logic is available and visible.
class ShowEntitySuccessEventArgs final : public GameEventArgs {
public:
    static int EventId() { return FrameworkEventId<ShowEntitySuccessEventArgs>(); }
    int Id() const override { return EventId(); }
    static ShowEntitySuccessEventArgs* Create(Entity* entity, float duration, void* userData);
    void Clear() override;

    Entity* entity = nullptr;
    float duration = 0;  // seconds spent loading and building (0 for a pooled instance)
    void* userData = nullptr;
};

// The entity could not be loaded or built; nothing of it is shown.
class ShowEntityFailureEventArgs final : public GameEventArgs {
public:
    static int EventId() { return FrameworkEventId<ShowEntityFailureEventArgs>(); }
    int Id() const override { return EventId(); }
    static ShowEntityFailureEventArgs* Create(int entityId, const std::string& entityAssetName,
                                              const std::string& entityGroupName,
                                              const std::string& errorMessage, void* userData);
    void Clear() override;

    int entityId = 0;
    std::string entityAssetName;
    std::string entityGroupName;
    std::string errorMessage;
    void* userData = nullptr;
};

}  // namespace rt
