#pragma once

#include "core/unique_id_generator.h"
#include "entity/owner_bound_component_base.h"
#include "vehicle/wheel_set.h"

namespace Game {

// Puts each visible wheel model where its spring holds the wheel: on the wheel root's local down axis,
// the spring length (m, scaled by the root) below the root. Runs in the late pass, after every movement
// of the frame, so the models never trail the body. Only the models' positions are written.
class WheelSuspensionViewSync : public SpecificEntityComponentBase<WheelSetEntity> {
public:
    static int UniqueId() { return ClassId<WheelSuspensionViewSync>(); }
    int ID() const override { return UniqueId(); }
    bool NeedLateUpdate() const override { return true; }

    void OnEntityLateUpdate(float elapseSeconds, float realElapseSeconds) override;
};

}  // namespace Game
