/*
 * Turns a camera's transform, lens settings and viewport into matrices, and converts points
 * between screen pixels and the world. The target's size gives the pixel rect, the rect gives the
 * aspect, and the aspect feeds the projection; none of these is cached here, so a resize or a
 * moved transform shows in the next call. While enabled, a camera is listed in a set shared by the
 * class, which All returns.
 */
#include "platform/rendering/camera.h"

#include <fmt/format.h>

#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>

#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"
#include "platform/rendering/enabled_set.h"
#include "platform/rendering/render_pipeline.h"

namespace rt {

Camera::Camera() = default;

Camera::~Camera() {
    // Removed here as well as in OnDisable, so the shared list keeps no pointer to a destroyed
    // camera.
    EnabledSet<Camera>::Remove(this);
}

const std::vector<Camera*>& Camera::All() {
    return EnabledSet<Camera>::All();
}

void Camera::OnEnable() {
    EnabledSet<Camera>::Add(this);
}

void Camera::OnDisable() {
    EnabledSet<Camera>::Remove(this);
}

Vector2 Camera::TargetSize() const {
    // A target texture wins over the screen. For the screen, the pipeline's size comes first, and
    // Screen only stands in while there is no pipeline.
    if (targetTexture_ != nullptr)
        return {static_cast<float>(targetTexture_->width()), static_cast<float>(targetTexture_->height())};
    if (const RenderPipeline* pipeline = RenderPipeline::Get())
        return {static_cast<float>(pipeline->screenWidth()), static_cast<float>(pipeline->screenHeight())};
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Rect Camera::PixelRect() const {
    Vector2 size = TargetSize();
    return {rect_.x * size.x, rect_.y * size.y, rect_.width * size.x, rect_.height * size.y};
}

float Camera::aspect() const {
    Rect pixels = PixelRect();
    // An empty viewport gives 1, which avoids a division by zero and keeps the projection finite.
    return pixels.height > 0.0f && pixels.width > 0.0f ? pixels.width / pixels.height : 1.0f;
}

Matrix4 Camera::ViewMatrix() const {
    const Transform* t = transform();
    // Only rotation and position go in, so a scaled transform does not stretch the view.
    Matrix4 cameraToWorld = glm::mat4_cast(t->rotation());
    cameraToWorld[3] = Vector4(t->position(), 1.0f);
    return glm::inverse(cameraToWorld);
}

Matrix4 Camera::ProjectionMatrix() const {
    return ProjectionMatrix(aspect());
}

Matrix4 Camera::ProjectionMatrix(float aspectRatio) const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView_), aspectRatio, near_, far_);
}

void Camera::ScreenPointToRay(const Vector2& screenPoint, Vector3& origin, Vector3& direction) const {
    Rect pixels = PixelRect();
    // Maps the viewport to -1..1, measured from its own corner, so the rect must not be empty. In
    // a full 1920 x 1080 viewport, pixel (960, 540) gives (0, 0), the ray straight ahead.
    Vector2 ndc{(screenPoint.x - pixels.x) / pixels.width * 2.0f - 1.0f,
                (screenPoint.y - pixels.y) / pixels.height * 2.0f - 1.0f};
    Matrix4 clipToWorld = glm::inverse(ProjectionMatrix() * ViewMatrix());
    Vector4 nearPoint = clipToWorld * Vector4(ndc, -1.0f, 1.0f);
    Vector4 farPoint = clipToWorld * Vector4(ndc, 1.0f, 1.0f);
    // Dividing by w undoes the perspective. The origin lies on the near plane, not at the camera's
    // position.
    origin = Vector3(nearPoint) / nearPoint.w;
    direction = glm::normalize(Vector3(farPoint) / farPoint.w - origin);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Rect pixels = PixelRect();
    Vector4 clip = ProjectionMatrix() * ViewMatrix() * Vector4(world, 1.0f);
    // Behind the camera w is negative; the division still gives the mirrored point, as engines do.
    float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    Vector2 ndc{clip.x / w, clip.y / w};
    const Transform* t = transform();
    // Negative behind the camera, which lets a caller tell a mirrored point from one in front.
    float along = glm::dot(world - t->position(), t->forward());
    return {pixels.x + (ndc.x + 1.0f) * 0.5f * pixels.width, pixels.y + (ndc.y + 1.0f) * 0.5f * pixels.height,
            along};
}

std::string Camera::ClearFlagsName(CameraClearFlags flags) {
    switch (flags) {
        case CameraClearFlags::Skybox:
            return "skybox";
        case CameraClearFlags::SolidColor:
            return "color";
        case CameraClearFlags::DepthOnly:
            return "depth";
        case CameraClearFlags::Nothing:
            return "nothing";
    }
    return "skybox";
}

void Camera::ApplyFileNames(const std::string& renderType, const std::string& clearFlags) {
    if (renderType == "base") {
        data_.renderType = CameraRenderType::Base;
    } else if (renderType == "overlay") {
        data_.renderType = CameraRenderType::Overlay;
    } else {
        throw std::invalid_argument(
            fmt::format("Camera: renderType must be \"base\" or \"overlay\", not \"{0}\"", renderType));
    }
    // Names are matched through ClearFlagsName, so a new flag needs an entry both there and here
    // before it can be loaded.
    static constexpr CameraClearFlags kAll[] = {CameraClearFlags::Skybox, CameraClearFlags::SolidColor,
                                                CameraClearFlags::DepthOnly, CameraClearFlags::Nothing};
    for (CameraClearFlags flags : kAll) {
        if (ClearFlagsName(flags) == clearFlags) {
            clearFlags_ = flags;
            return;
        }
    }
    throw std::invalid_argument(
        fmt::format("Camera: clearFlags must be \"skybox\", \"color\", \"depth\" or \"nothing\", not \"{0}\"",
                    clearFlags));
}

}  // namespace rt
