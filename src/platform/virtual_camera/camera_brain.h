#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace rt {

class Camera;
class VirtualCamera;

// Sits on a real camera's object and puts it where the live virtual camera is, after every
// LateUpdate (it runs late in the phase, after the virtual cameras). When the live camera changes
// from one to another, the real camera blends from the pose it had to the new camera's pose over
// `defaultBlend` seconds of game time (ease in-out), following the new camera while it moves; 0
// cuts. The first live camera after the brain is enabled is cut to, so a rig shown again for the
// next level starts on its camera instead of flying over from the last one. With no active virtual
// camera the real camera stays put. Writes this object's transform and the field of view of the
// Camera beside it, if any.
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
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;

private:
    static VirtualCamera* FindLive();
    void StartBlend(VirtualCamera* live);

    float defaultBlend_ = 1.0f;
    WeakRef<VirtualCamera> active_;
    WeakRef<Camera> camera_;  // the real camera beside this, found at Start
    bool hadLive_ = false;    // some virtual camera has driven this one before
    float blendTime_ = 0.0f;
    float blendDuration_ = 0.0f;
    Vector3 blendFromPosition_{0, 0, 0};
    Quaternion blendFromRotation_{1, 0, 0, 0};
    float blendFromFov_ = 60.0f;
};

}  // namespace rt
