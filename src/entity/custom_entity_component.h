#pragma once

#include <string>
#include <typeinfo>

#include "platform/framework/entity_manager.h"

namespace Game {

// The game's entity manager front end (the application root resolves the entity manager as this
// class). Shows need no logic class, entity instances get GameEntity shells, and a successful show
// is dispatched before the manager's load processing returns, so the show callback runs in the
// same frame the entity appears. Failures stay queued.
class CustomEntityComponent : public rt::EntityManager {
public:
    CustomEntityComponent();

    void ShowEntity(int entityId, const std::type_info* entityLogicType, const std::string& entityAssetName,
                    const std::string& entityGroupName, int priority, void* userData = nullptr) override;

protected:
    void OnShowEntitySuccess(rt::ShowEntitySuccessEventArgs* e) override;
    void OnShowEntityFailure(rt::ShowEntityFailureEventArgs* e) override;
};

}  // namespace Game
