#include "platform/virtual_camera/virtual_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/time.h"
#include "platform/engine/transform.h"

namespace rt {

namespace {

std::vector<VirtualCamera*>& ActiveList() {
    static std::vector<VirtualCamera*> active;
    return active;
}

// The share of the remaining distance covered in `deltaSeconds` when the gap shrinks by e every
// `dampingSeconds`; exact for any frame length, so the chase does not depend on the frame rate.
float DampFactor(float dampingSeconds, float deltaSeconds) {
    if (dampingSeconds <= 0) return 1;
    return 1 - std::exp(-deltaSeconds / dampingSeconds);
}

// The target's heading alone: its forward flattened onto the ground plane.
Quaternion YawOf(const Transform& target) {
    Vector3 forward = target.forward();
    forward.y = 0;
    if (glm::length(forward) < 1e-5f) return IdentityRotation();
    return LookRotation(forward, Vec3::up);
}

}  // namespace

VirtualCamera::VirtualCamera() = default;

VirtualCamera::~VirtualCamera() {
    std::erase(ActiveList(), this);
}

const std::vector<VirtualCamera*>& VirtualCamera::Active() {
    return ActiveList();
}

void VirtualCamera::OnEnable() {
    std::vector<VirtualCamera*>& active = ActiveList();
    std::erase(active, this);
    active.push_back(this);
    // Takes its place at once, so a camera turned on and then told to stop following in the same
    // frame still stands where its targets put it; the first update snaps again once loading has
    // filled in the targets.
    UpdateState(0, true);
    snapNext_ = true;
}

void VirtualCamera::OnDisable() {
    std::erase(ActiveList(), this);
}

void VirtualCamera::LateUpdate() {
    UpdateState(Time::deltaTime(), snapNext_);
    snapNext_ = false;
}

void VirtualCamera::SnapToTargets() {
    UpdateState(0, true);
    snapNext_ = false;
}

void VirtualCamera::UpdateState(float deltaSeconds, bool snap) {
    Transform* self = transform();
    if (Transform* follow = follow_.Get()) {
        const Quaternion yaw = YawOf(*follow);
        const Vector3 desired = follow->position() + yaw * followOffset_;
        if (snap) {
            statePosition_ = desired;
        } else {
            // Per-axis damping in the target's heading frame: x sideways, y up, z along its way.
            const Vector3 gap = glm::inverse(yaw) * (desired - statePosition_);
            const Vector3 step{gap.x * DampFactor(positionDamping_.x, deltaSeconds),
                               gap.y * DampFactor(positionDamping_.y, deltaSeconds),
                               gap.z * DampFactor(positionDamping_.z, deltaSeconds)};
            statePosition_ += yaw * step;
        }
    } else {
        statePosition_ = self->position();
    }

    if (Transform* lookAt = lookAt_.Get()) {
        const Vector3 aim = lookAt->position() + lookAtOffset_ - statePosition_;
        if (glm::length(aim) > 1e-5f) {
            const Quaternion desired = LookRotation(aim, Vec3::up);
            stateRotation_ = snap ? desired
                                  : glm::normalize(glm::slerp(stateRotation_, desired,
                                                              DampFactor(rotationDamping_, deltaSeconds)));
        }
    } else {
        stateRotation_ = self->rotation();
    }

    // The object carries the pose, so clearing the targets leaves the camera where it was.
    self->SetPositionAndRotation(statePosition_, stateRotation_);
}

}  // namespace rt
