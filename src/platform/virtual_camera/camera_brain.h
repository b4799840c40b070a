#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace rt {

class Camera;
class VirtualCamera;

// Sits on a real camera's object and puts it where the live virtual camera is, after every
// LateUpdate (it runs late in the phase). When the live camera changes, the real camera blends from
// the pose it had to the new camera's pose over `defaultBlend` seconds (ease in-out), following the
// new camera while it moves; 0 cuts. With no active virtual camera the real camera stays put.
class CameraBrain : public Component {
public:
    float defaultBlend() const { return defaultBlend_; }
    void SetDefaultBlend(float seconds) { defaultBlend_ = seconds; }

    // The virtual camera driving the real one now (null when none is active).
    VirtualCamera* ActiveVirtualCamera() const { return active_.Get(); }
    // Within a blend, 0 .. 1; 1 when not blending.
    float blendProgress() const;

    int ExecutionOrder() const override { return 1000; }

    template <class V>
    void VisitFields(V& v) {
        v.Field("defaultBlend", defaultBlend_);
    }

protected:
    void LateUpdate() override;

private:
    float defaultBlend_ = 1.0f;
    WeakRef<VirtualCamera> active_;
    float blendTime_ = 0.0f;
    float blendDuration_ = 0.0f;
    Vector3 blendFromPosition_{0, 0, 0};
    Quaternion blendFromRotation_{1, 0, 0, 0};
    float blendFromFov_ = 60.0f;
};

}  // namespace rt
