/*
 * Adapts the engine's entity manager to the game: the constructor installs the helper that makes
 * the shells, ShowEntity packs logic type and user data into one info object, and the result hooks
 * choose how their event is sent.
 */
#include "entity/custom_entity_component.h"

#include <memory>

#include "entity/custom_entity_helper.h"

namespace Game {

CustomEntityComponent::CustomEntityComponent() {
    SetEntityHelper(std::make_unique<CustomEntityHelper>());
}

void CustomEntityComponent::ShowEntity(int entityId, const std::type_info* entityLogicType,
                                       const std::string& entityAssetName, const std::string& entityGroupName,
                                       int priority, void* userData) {
    ShowEntityWithInfo(entityId, entityAssetName, entityGroupName, priority,
                       rt::ShowEntityInfo::Create(entityLogicType, userData));
}

void CustomEntityComponent::OnShowEntitySuccess(rt::ShowEntitySuccessEventArgs* e) {
    // True dispatches within this call; the failure hook passes false to queue its event.
    FireEvent(e, true);
}

void CustomEntityComponent::OnShowEntityFailure(rt::ShowEntityFailureEventArgs* e) {
    FireEvent(e, false);
}

}  // namespace Game
