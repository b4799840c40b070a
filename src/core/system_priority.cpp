#include "core/system_priority.h"

namespace Game {

// One translation unit, so the constants are drawn in the order written here.
int SystemPriority::id = 0;
const int SystemPriority::MotorcycleRespawnSystem = SystemPriority::id++;
const int SystemPriority::Common = SystemPriority::id++;

}  // namespace Game
