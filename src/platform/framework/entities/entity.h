#pragma once

#include <string>
#include <typeinfo>

#include "platform/engine/component.h"
#include "platform/framework/reference_pool.h"

namespace rt {

class EntityGroup;
class EntityLogic;

// What the entity manager hands a shell as user data: the logic class asked for (null when the
// caller names none) and the caller's own user data. Pooled; the manager releases it after the show.
class ShowEntityInfo final : public IReference {
public:
    static ShowEntityInfo* Create(const std::type_info* entityLogicType, void* userData);
    void Clear() override;

    const std::type_info* entityLogicType = nullptr;
    void* userData = nullptr;
};

// The entity shell: a component on an entity instance's root that the manager knows it by (id,
// asset, group) and through which it drives the instance's logic. Owned by its object; the manager
// owns the object.
class Entity : public Component {
public:
    // Positive while shown; 0 once recycled.
    int Id() const { return m_Id; }
    const std::string& EntityAssetName() const { return m_EntityAssetName; }
    EntityGroup* GetEntityGroup() const { return m_EntityGroup; }
    EntityLogic* Logic() const { return m_EntityLogic; }

    // Stores id and asset name; a new instance also stores its group and finds the logic of the
    // show-info's type on this object, then initialises it. A reused instance keeps its logic.
    // Throws std::logic_error when no logic of that type is on the object.
    virtual void OnInit(int entityId, const std::string& entityAssetName, EntityGroup* entityGroup,
                        bool isNewInstance, void* userData);
    virtual void OnShow(void* userData);
    virtual void OnUpdate(float elapseSeconds, float realElapseSeconds);
    virtual void OnHide(bool isShutdown, void* userData);
    // The logic's recycle step, then the id goes back to 0.
    virtual void OnRecycle();

protected:
    int m_Id = 0;
    std::string m_EntityAssetName;
    EntityGroup* m_EntityGroup = nullptr;
    EntityLogic* m_EntityLogic = nullptr;
};

}  // namespace rt
