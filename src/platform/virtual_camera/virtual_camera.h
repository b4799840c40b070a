#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/scene_loader/object_ref.h"

namespace rt {

class Transform;

// A camera placement that drives the real camera while it is the live one (see CameraBrain). It
// computes a desired pose every LateUpdate:
//   position: with a follow target, the target's position plus followOffset turned by the target's
//             yaw (heading only, so the view stays level), approached with positionDamping seconds
//             per axis (0 = rigid); without one, this object's own position;
//   rotation: with a look-at target, facing the target's position plus lookAtOffset, approached with
//             rotationDamping seconds; without one, this object's own rotation.
// Clearing both targets freezes the pose where it is. Active = enabled in an active object; the
// live camera is the active one of highest priority, the most recently activated among equals.
class VirtualCamera : public Component {
public:
    VirtualCamera();
    ~VirtualCamera() override;

    Transform* Follow() const { return follow_.Get(); }
    void SetFollow(Transform* target) { follow_.Set(target); }
    Transform* LookAt() const { return lookAt_.Get(); }
    void SetLookAt(Transform* target) { lookAt_.Set(target); }

    int priority() const { return priority_; }
    void SetPriority(int priority) { priority_ = priority; }
    Vector3 followOffset() const { return followOffset_; }
    void SetFollowOffset(const Vector3& offset) { followOffset_ = offset; }
    Vector3 lookAtOffset() const { return lookAtOffset_; }
    void SetLookAtOffset(const Vector3& offset) { lookAtOffset_ = offset; }
    Vector3 positionDamping() const { return positionDamping_; }
    void SetPositionDamping(const Vector3& seconds) { positionDamping_ = seconds; }
    float rotationDamping() const { return rotationDamping_; }
    void SetRotationDamping(float seconds) { rotationDamping_ = seconds; }
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }

    // The pose computed by the last update (world).
    Vector3 statePosition() const { return statePosition_; }
    Quaternion stateRotation() const { return stateRotation_; }
    // Jumps to the desired pose now, without damping (activation and the next update do this).
    void SnapToTargets();

    // Active virtual cameras, oldest activation first.
    static const std::vector<VirtualCamera*>& Active();

    template <class V>
    void VisitFields(V& v) {
        v.Field("follow", follow_);
        v.Field("lookAt", lookAt_);
        v.Field("priority", priority_);
        v.Field("followOffset", followOffset_);
        v.Field("lookAtOffset", lookAtOffset_);
        v.Field("positionDamping", positionDamping_);
        v.Field("rotationDamping", rotationDamping_);
        v.Field("fieldOfView", fieldOfView_);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void UpdateState(float deltaSeconds, bool snap);

    ObjectRef<Transform> follow_;
    ObjectRef<Transform> lookAt_;
    int priority_ = 10;
    Vector3 followOffset_{0, 6, -10};
    Vector3 lookAtOffset_{0, 1, 0};
    Vector3 positionDamping_{0.5f, 0.5f, 0.5f};
    float rotationDamping_ = 0.3f;
    float fieldOfView_ = 60.0f;
    Vector3 statePosition_{0, 0, 0};
    Quaternion stateRotation_{1, 0, 0, 0};
    bool snapNext_ = true;
};

}  // namespace rt
