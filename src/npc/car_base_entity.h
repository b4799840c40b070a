#pragma once

#include "entity/game_entity_logic.h"

namespace Game {

// A plain vehicle logic with no behaviour of its own; no car asset uses it.
class CarBaseEntity : public GameEntityLogic {};

}  // namespace Game
