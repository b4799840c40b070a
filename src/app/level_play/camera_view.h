#pragma once

#include "platform/engine/math.h"

namespace Game::App {

// Whether `point` lies inside the view of a camera at `position` turned by `rotation` (looking along
// its local +z) with vertical field of view `fovDegrees` and width over height `aspect`. `margin`
// shrinks the view: 0.92 keeps the point inside 92% of the half view. Points closer than 0.3 m in front
// of the camera are out of view.
bool InCameraView(const rt::Vector3& position, const rt::Quaternion& rotation, float fovDegrees, float aspect,
                  float margin, const rt::Vector3& point);

}  // namespace Game::App
