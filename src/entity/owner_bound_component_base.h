#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

#include "entity/entity_component_base.h"
#include "entity/game_entity_logic.h"

namespace Game {

// The error for an owner that is not of the class (or does not implement the interface) a typed
// component needs. `conversion` is ",无法转换到类型 " or ",无法转换到接口 ".
[[noreturn]] void ThrowOwnerTypeMismatch(const EntityComponentBase& component, const GameEntityLogic& entity,
                                         std::string_view conversion, const std::type_info& wanted);

// A component that only runs on entities of class TEntity, and reaches its owner typed.
template <class TEntity>
class SpecificEntityComponentBase : public EntityComponentBase {
public:
    GameEntityLogic* OwnerEntity() const override { return specificOwner; }
    // Null clears the owner; an entity of another class throws GameLogicException.
    void SetOwnerEntity(GameEntityLogic* entity) override {
        if (entity == nullptr) {
            specificOwner = nullptr;
            return;
        }
        auto* typed = dynamic_cast<TEntity*>(entity);
        if (typed == nullptr) ThrowOwnerTypeMismatch(*this, *entity, ",无法转换到类型 ", typeid(TEntity));
        specificOwner = typed;
    }
    TEntity* OwnerEntityType() const { return specificOwner; }

private:
    TEntity* specificOwner = nullptr;
};

// A component that runs on any entity implementing TInterface.
template <class TInterface>
class SpecificInterfaceComponentBase : public EntityComponentBase {
public:
    GameEntityLogic* OwnerEntity() const override { return dynamic_cast<GameEntityLogic*>(specificOwner); }
    void SetOwnerEntity(GameEntityLogic* entity) override {
        if (entity == nullptr) {
            specificOwner = nullptr;
            return;
        }
        auto* typed = dynamic_cast<TInterface*>(entity);
        if (typed == nullptr) ThrowOwnerTypeMismatch(*this, *entity, ",无法转换到接口 ", typeid(TInterface));
        specificOwner = typed;
    }
    TInterface* OwnerEntityType() const { return specificOwner; }

private:
    TInterface* specificOwner = nullptr;
};

}  // namespace Game
