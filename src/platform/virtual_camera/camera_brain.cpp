/*
 * Moves the real camera to the pose of the live virtual camera once per LateUpdate. FindLive picks
 * that camera, StartBlend records where the view stood when the choice changed, and LateUpdate
 * mixes from that fixed start towards the live pose, read afresh each frame. A blendDuration_
 * above zero is what marks a blend as running.
 */
#include "platform/virtual_camera/camera_brain.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/rendering/camera.h"
#include "platform/virtual_camera/virtual_camera.h"

namespace rt {

namespace {

// Cubic ease in-out over 0 .. 1.
float EaseInOut(float t) {
    if (t < 0.5f) return 4 * t * t * t;
    // Mirrors the first half, so the two meet at 0.5: t = 0.25 gives 0.0625 and t = 0.75 gives 1 -
    // 0.0625 = 0.9375.
    const float u = -2 * t + 2;
    return 1 - u * u * u * 0.5f;
}

}  // namespace

VirtualCamera* CameraBrain::FindLive() {
    // Oldest activation first, so `>=` lets the most recent of equal priority win.
    VirtualCamera* live = nullptr;
    for (VirtualCamera* candidate : VirtualCamera::Active()) {
        if (live == nullptr || candidate->priority() >= live->priority()) live = candidate;
    }
    return live;
}

float CameraBrain::blendProgress() const {
    if (blendDuration_ <= 0) return 1;
    return std::min(1.0f, blendTime_ / blendDuration_);
}

void CameraBrain::OnEnable() {
    // With active_ empty the next live camera counts as a change, and with hadLive_ false
    // StartBlend cuts to it.
    active_ = nullptr;
    hadLive_ = false;
    blendDuration_ = 0;
}

void CameraBrain::Start() {
    camera_ = gameObject()->GetComponent<Camera>();
}

void CameraBrain::StartBlend(VirtualCamera* live) {
    active_ = live;
    if (!hadLive_ || defaultBlend_ <= 0) {
        blendDuration_ = 0;
    } else {
        // Taken from the transform, not from the previous virtual camera, so a change in mid-blend
        // carries on from the blended view without a jump.
        blendFromPosition_ = transform()->position();
        blendFromRotation_ = transform()->rotation();
        const Camera* camera = camera_.Get();
        blendFromFov_ = camera != nullptr ? camera->fieldOfView() : live->fieldOfView();
        blendDuration_ = defaultBlend_;
    }
    blendTime_ = 0;
    hadLive_ = true;
}

void CameraBrain::LateUpdate() {
    VirtualCamera* live = FindLive();
    if (live == nullptr) return;
    if (live != active_.Get()) {
        StartBlend(live);
    } else if (blendDuration_ > 0) {
        // Skipped on the frame that starts the blend, which therefore still shows the starting
        // pose (t = 0).
        blendTime_ += Time::deltaTime();
    }

    Vector3 position = live->statePosition();
    Quaternion rotation = live->stateRotation();
    float fov = live->fieldOfView();
    if (blendDuration_ > 0) {
        if (blendTime_ >= blendDuration_) {
            blendDuration_ = 0;
        } else {
            const float t = EaseInOut(blendTime_ / blendDuration_);
            position = glm::mix(blendFromPosition_, position, t);
            rotation = glm::normalize(glm::slerp(blendFromRotation_, rotation, t));
            fov = blendFromFov_ + (fov - blendFromFov_) * t;
        }
    }
    transform()->SetPositionAndRotation(position, rotation);
    if (Camera* camera = camera_.Get()) camera->SetFieldOfView(fov);
}

}  // namespace rt
