#pragma once

namespace Game {

// Update priorities of game systems; lower values are updated earlier. Drawn in declaration order
// from one counter, so inserting a constant shifts the ones after it.
class SystemPriority {
public:
    static const int MotorcycleRespawnSystem;  // reserved; no system of the game uses it
    static const int Common;                   // every system of the game

private:
    static int id;
};

}  // namespace Game
