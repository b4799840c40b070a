#pragma once

namespace Game {

class PlayerBusEntity;
class BusRouteFinder;

// The passengers' view of the level: the level bus system's bus and the bus's route finder, each
// null when absent (no system, no bus yet, or a bus stripped by a crash).
PlayerBusEntity* NpcLevelBus();
BusRouteFinder* NpcBusRouteFinder(const PlayerBusEntity* bus);

}  // namespace Game
