/*
 * Runs the shared approach every frame on the current stop's pick-up point and first sign;
 * BusGoToEndPoint differs only in the point and sign it passes.
 */
#include "bus/bus_to_target_distance.h"

#include "bus/bus_stop_approach.h"
#include "level/bus_target.h"

namespace Game {

void BusToTargetDistance::OnEntityUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    PlayerBusEntity& bus = *OwnerEntityType();
    if (const BusTarget* stop = BusStopApproach::CurrentStop(bus))
        BusStopApproach::Update(bus, stop->BusStopTarget.Get(), stop->Sign_1_Animator.Get());
}

}  // namespace Game
