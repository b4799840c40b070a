/*
 * Enters the bus entity in the component registry and leaves the bus setting to register its own
 * type.
 */
#include "bus/bus_component_types.h"

#include "bus/player_bus_entity.h"
#include "bus/player_bus_setting.h"
#include "platform/scene_loader/component_type_registry.h"

namespace Game {

void RegisterBusComponentTypes() {
    rt::ComponentTypeRegistry::Register<PlayerBusEntity>("PlayerBusEntity");
    PlayerBusSetting::RegisterSettingType();
}

}  // namespace Game
