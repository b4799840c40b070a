/*
 * Registers the level's scene components with the scene loader, each under a fixed string, so
 * renaming a class in C++ leaves its registered name unchanged.
 */
#include "level/level_component_types.h"

#include "level/bus_route.h"
#include "level/bus_target.h"
#include "level/scene_manager.h"
#include "npc/car_element.h"
#include "platform/scene_loader/component_type_registry.h"

namespace Game {

void RegisterLevelComponentTypes() {
    rt::ComponentTypeRegistry::Register<SceneManager>("SceneManager");
    rt::ComponentTypeRegistry::Register<BusTarget>("BusTarget");
    rt::ComponentTypeRegistry::Register<BusRoute>("BusRoute");
}

}  // namespace Game
