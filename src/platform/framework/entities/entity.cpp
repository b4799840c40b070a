/*
 * Passes the manager's show, update, hide and recycle calls on to the logic component that sits on
 * the same object. The first OnInit of an instance looks that logic up by its exact type and keeps
 * the pointer, which later shows of the pooled instance use again. The show-info record is
 * unwrapped here, so the logic sees just the caller's own user data.
 */
#include "platform/framework/entities/entity.h"

#include <fmt/format.h>

#include <stdexcept>

#include "platform/engine/game_object.h"
#include "platform/engine/type_name.h"
#include "platform/framework/entities/entity_logic.h"

namespace rt {

ShowEntityInfo* ShowEntityInfo::Create(const std::type_info* entityLogicType, void* userData) {
    auto* info = ReferencePool::Acquire<ShowEntityInfo>();
    info->entityLogicType = entityLogicType;
    info->userData = userData;
    return info;
}

void ShowEntityInfo::Clear() {
    entityLogicType = nullptr;
    userData = nullptr;
}

void Entity::OnInit(int entityId, const std::string& entityAssetName, EntityGroup* entityGroup,
                    bool isNewInstance, void* userData) {
    m_Id = entityId;
    m_EntityAssetName = entityAssetName;
    // A reused instance stops here: only its id and asset name change, and the logic's OnInit does
    // not run a second time.
    if (!isNewInstance) return;
    m_EntityGroup = entityGroup;

    auto* info = static_cast<ShowEntityInfo*>(userData);
    if (info == nullptr || info->entityLogicType == nullptr) {
        throw std::logic_error(fmt::format("Entity '{0}' has no logic type.", entityAssetName));
    }
    for (const auto& component : gameObject()->components()) {
        auto* logic = dynamic_cast<EntityLogic*>(component.get());
        // typeid compares the dynamic type exactly, so a logic derived from the requested class
        // does not match.
        if (logic != nullptr && typeid(*logic) == *info->entityLogicType) m_EntityLogic = logic;
    }
    if (m_EntityLogic == nullptr) {
        throw std::logic_error(fmt::format("Entity '{0}' can not find logic '{1}'.", entityAssetName,
                                           TypeName(*info->entityLogicType)));
    }
    m_EntityLogic->OnInit(info->userData);
}

void Entity::OnShow(void* userData) {
    auto* info = static_cast<ShowEntityInfo*>(userData);
    if (m_EntityLogic != nullptr) m_EntityLogic->OnShow(info != nullptr ? info->userData : nullptr);
}

void Entity::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    if (m_EntityLogic != nullptr) m_EntityLogic->OnUpdate(elapseSeconds, realElapseSeconds);
}

// Unlike in OnInit and OnShow, the user data here is the hide caller's own pointer and not a
// show-info record, so it is passed on without a cast.
void Entity::OnHide(bool isShutdown, void* userData) {
    if (m_EntityLogic != nullptr) m_EntityLogic->OnHide(isShutdown, userData);
}

void Entity::OnRecycle() {
    // The logic goes first, so that it can still read the shell's id while it recycles.
    if (m_EntityLogic != nullptr) m_EntityLogic->OnRecycle();
    m_Id = 0;
}

}  // namespace rt
