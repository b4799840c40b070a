#pragma once

#include <array>

#include "core/unique_id_generator.h"
#include "entity/owner_bound_component_base.h"
#include "platform/engine/math.h"
#include "vehicle/wheel_set.h"

namespace Game {

// Puts each visible wheel model where its spring holds the wheel: on the wheel root's local down axis,
// the spring length (m, scaled by the root) below the root. Runs in the late pass, after every movement
// of the frame, so the models never trail the body. It also turns the models: each rolls by the
// distance its root travelled along the body since the last frame over the wheel radius, and the front
// pair steers by the angle that gives the body's turn over that travel (WheelViewMotion). Writes only
// the models' poses; reads the wheel roots and the owner's transform.
class WheelSuspensionViewSync : public SpecificEntityComponentBase<WheelSetEntity> {
public:
    static int UniqueId() { return ClassId<WheelSuspensionViewSync>(); }
    int ID() const override { return UniqueId(); }
    bool NeedLateUpdate() const override { return true; }

    void OnComponentAttach() override;
    void OnEntityLateUpdate(float elapseSeconds, float realElapseSeconds) override;

    // Shown steer angle of the front wheels (rad, positive turns towards +x).
    float SteerAngle() const { return steerAngle; }
    // Rolled angle of each wheel (rad, wrapped), front-left, front-right, rear-left, rear-right.
    const std::array<float, 4>& RollAngles() const { return rollAngles; }

private:
    static constexpr int kWheelCount = 4;

    // Advances roll and steer from the body's move since the last frame.
    void UpdateMotion(float elapseSeconds);

    std::array<float, kWheelCount> rollAngles{};
    std::array<rt::Vector3, kWheelCount> lastRootPositions{};
    rt::Vector3 lastBodyPosition{0, 0, 0};
    rt::Vector3 lastBodyForward{0, 0, 1};
    float steerAngle = 0;
    bool hasLastPose = false;  // false until the first frame after attaching
};

}  // namespace Game
