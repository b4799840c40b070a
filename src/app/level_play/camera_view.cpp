/*
 * Turns a point into the camera's own frame and compares its slopes with the view's.
 */
#include "app/level_play/camera_view.h"

#include <cmath>

namespace Game::App {

bool InCameraView(const rt::Vector3& position, const rt::Quaternion& rotation, float fovDegrees, float aspect,
                  float margin, const rt::Vector3& point) {
    const rt::Vector3 local = glm::inverse(rotation) * (point - position);
    // Leaving here also keeps the divisions by local.z below away from zero and negative depths.
    if (local.z < 0.3f) return false;
    const float tanY = std::tan(glm::radians(fovDegrees) / 2) * margin, tanX = tanY * aspect;
    return std::abs(local.x / local.z) <= tanX && std::abs(local.y / local.z) <= tanY;
}

}  // namespace Game::App
