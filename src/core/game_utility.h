#pragma once

#include "platform/splines/spline_types.h"

namespace Game {

class PlayerBusEntity;

// Game-wide helpers shared by the level flow and the route-following components.
class GameUtility {
public:
    // Scratch sample for projecting onto a spline in a physics step (the bus's and the traffic cars'
    // route following), so no projection allocates. Filled and read within one call; never held
    // across calls, and never used by two computations at once.
    static rt::SplineSample tempSplineSample;

    // Gives the bus its touch control again (a new BusPlayerControlInput); ignored while the bus is
    // hidden, like every attach.
    static void AddBusComponent(PlayerBusEntity* busEntity);
};

}  // namespace Game
