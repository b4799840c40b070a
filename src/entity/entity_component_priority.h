#pragma once

namespace Game {

// Run order of entity components within every loop of their entity: lower runs earlier, ties in
// attach order. Numbered in declaration order from 0; the route finder works out the preferred
// direction of a physics step before the engine applies its force in that same step.
class EntityComponentPriority {
public:
    static constexpr int RouteFinder = 0;
    static constexpr int Common = 1;
    static constexpr int CarEngine = 2;
};

}  // namespace Game
