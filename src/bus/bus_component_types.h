#pragma once

namespace Game {

// Registers the bus classes that asset files name ("PlayerBusEntity") and the bus setting's "$type"
// ("PlayerBusSetting"). Called once at launch, before the bus asset loads; again does nothing.
void RegisterBusComponentTypes();

}  // namespace Game
