#pragma once

namespace Game {

// Makes the vehicle components nameable in prefab files ("WheelController"). Call before the bus
// prefab is loaded; calling again does nothing. Main thread only.
void RegisterVehicleComponentTypes();

}  // namespace Game
