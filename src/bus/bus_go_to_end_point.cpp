/*
 * Every frame takes the route's current stop and runs the shared approach on its drop-off point;
 * without a stop it does nothing.
 */
#include "bus/bus_go_to_end_point.h"

#include "bus/bus_stop_approach.h"
#include "level/bus_target.h"

namespace Game {

void BusGoToEndPoint::OnEntityUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    PlayerBusEntity& bus = *OwnerEntityType();
    if (const BusTarget* stop = BusStopApproach::CurrentStop(bus))
        BusStopApproach::Update(bus, stop->BusEndStopPoine.Get(), stop->Sign_2_Animator.Get());
}

}  // namespace Game
