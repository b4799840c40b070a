/*
 * Builds the exception for a component attached to the wrong kind of owner, naming the runtime
 * types of both, the owner's name and the type that was wanted.
 */
#include "entity/owner_bound_component_base.h"

#include <fmt/format.h>

#include "core/game_logic_exception.h"
#include "platform/engine/type_name.h"

namespace Game {

void ThrowOwnerTypeMismatch(const EntityComponentBase& component, const GameEntityLogic& entity,
                            std::string_view conversion, const std::type_info& wanted) {
    throw GameLogicException(fmt::format(
        "组件 {0} 附加到的实体{1},类型{2}{3}{4} 上", rt::DottedTypeName(typeid(component)), entity.Name(),
        rt::DottedTypeName(typeid(entity)), conversion, rt::DottedTypeName(wanted)));
}

}  // namespace Game
