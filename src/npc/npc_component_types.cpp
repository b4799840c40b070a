/*
 * Binds type-name strings to C++ classes in the component registry and lets the lane setting
 * register itself separately. The strings are what data files spell, so they must stay the same if
 * a class is renamed.
 */
#include "npc/npc_component_types.h"

#include "npc/car_base_entity.h"
#include "npc/car_element.h"
#include "npc/car_entity.h"
#include "npc/npc_car_setting.h"
#include "npc/npc_people_entity.h"
#include "platform/scene_loader/component_type_registry.h"

namespace Game {

void RegisterNpcComponentTypes() {
    rt::ComponentTypeRegistry::Register<NpcPeopleEntity>("NpcPeopleEntity");
    rt::ComponentTypeRegistry::Register<CarEntity>("CarEntity");
    rt::ComponentTypeRegistry::Register<CarBaseEntity>("CarBaseEntity");
    rt::ComponentTypeRegistry::Register<CarElement>("CarElement");
    NPCCarSetting::RegisterSettingType();
}

}  // namespace Game
