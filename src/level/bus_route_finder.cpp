/*
 * Stores route 0 of the current level weakly before using it: no level or route leaves it null,
 * while a route without stops throws from the attach, traffic already started.
 */
#include "level/bus_route_finder.h"

#include "bus/player_bus_entity.h"
#include "level/scene_manager.h"

namespace Game {

BusRouteFinder::BusRouteFinder() = default;

void BusRouteFinder::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    const SceneManager* level = SceneManager::Current();
    BusRoute* route =
        level != nullptr && !level->BusRoutes().empty() ? level->BusRoutes().front().Get() : nullptr;
    currentBusRoute = route;
    if (route == nullptr) return;
    route->AllNpcCarAction();
    route->ShowNpcEntity();
}

}  // namespace Game
