/*
 * Enters the WheelController class in the scene loader's registry under the string prefabs use.
 */
#include "vehicle/vehicle_component_types.h"

#include "platform/scene_loader/component_type_registry.h"
#include "vehicle/wheel_controller.h"

namespace Game {

void RegisterVehicleComponentTypes() {
    rt::ComponentTypeRegistry::Register<WheelController>("WheelController");
}

}  // namespace Game
