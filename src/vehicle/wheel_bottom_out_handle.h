#pragma once

#include <vector>

#include "core/unique_id_generator.h"
#include "entity/owner_bound_component_base.h"
#include "vehicle/wheel_set.h"

namespace Game {

// Stops the body sinking through the ground once a spring has run out of travel: in every physics
// step in which some wheel bottomed out, the body's velocity into the ground, along the mean normal of
// the bottomed-out wheels' ground, is removed. A body moving away from the ground is left alone.
// Reads this step's wheel state, so it runs after the wheels and before the world step.
class WheelBottomOutHandle : public SpecificEntityComponentBase<WheelSetEntity> {
public:
    WheelBottomOutHandle();

    static int UniqueId() { return ClassId<WheelBottomOutHandle>(); }
    int ID() const override { return UniqueId(); }
    bool NeedFixedUpdate() const override { return true; }

    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    // The wheels bottomed out in the current step, in the entity's wheel order; refilled every step.
    std::vector<WheelController*> bottomOutWheelControllers;
};

}  // namespace Game
