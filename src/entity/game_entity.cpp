#include "entity/game_entity.h"

#include "entity/game_entity_logic.h"
#include "entity/load_check.h"
#include "platform/engine/game_object.h"

namespace Game {

void GameEntity::OnInit(int entityId, const std::string& entityAssetName, rt::EntityGroup* entityGroup,
                        bool isNewInstance, void* userData) {
    m_Id = entityId;
    m_EntityAssetName = entityAssetName;
    // A reused instance keeps the group and logic it was built with.
    if (!isNewInstance) return;
    m_EntityGroup = entityGroup;
    // A broken prefab fails its show (outside the guard below) instead of playing half built.
    LoadCheck::CheckObjectTree(*gameObject(), entityAssetName);
    auto* info = static_cast<rt::ShowEntityInfo*>(userData);
    try {
        GameEntityLogic* logic = gameObject()->GetComponent<GameEntityLogic>();
        m_EntityLogic = logic;
        if (logic != nullptr) logic->OnInit(info != nullptr ? info->userData : nullptr);
    } catch (...) {  // NOLINT(bugprone-empty-catch): a broken logic must not stop the show
    }
}

void GameEntity::OnRecycle() {
    try {
        if (m_EntityLogic != nullptr) m_EntityLogic->OnRecycle();
    } catch (...) {  // NOLINT(bugprone-empty-catch): recycling goes on regardless
    }
    m_Id = 0;
}

}  // namespace Game
