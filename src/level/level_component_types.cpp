#include "level/level_component_types.h"

#include "level/scene_manager.h"
#include "platform/scene_loader/component_type_registry.h"

namespace Game {

void RegisterLevelComponentTypes() {
    rt::ComponentTypeRegistry::Register<SceneManager>("SceneManager");
}

}  // namespace Game
