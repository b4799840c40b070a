#include "app/orbit_camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/physics/bounds.h"
#include "platform/rendering/camera.h"
#include "platform/rendering/mesh_renderer.h"
#include "platform/rendering/render_pipeline.h"

namespace Game::App {

namespace {

constexpr float kDegreesPerPixel = 0.3f;
constexpr float kZoomPerNotch = 0.85f;
constexpr float kMinPitch = -80.0f;
constexpr float kMaxPitch = 85.0f;

}  // namespace

void OrbitCamera::OnEnable() {
    listener_ = rt::PointerInput::Get().AddListener([this](const rt::PointerEvent& event) {
        if (event.phase == rt::PointerPhase::Move) Orbit(event.data->delta);
    });
}

void OrbitCamera::OnDisable() {
    rt::PointerInput::Get().RemoveListener(listener_);
}

void OrbitCamera::Orbit(const rt::Vector2& pixels) {
    // Grabbing the scene: dragging right turns it right, dragging down shows it more from above.
    yaw_ -= pixels.x * kDegreesPerPixel;
    pitch_ = std::clamp(pitch_ - pixels.y * kDegreesPerPixel, kMinPitch, kMaxPitch);
}

void OrbitCamera::Zoom(float notches) {
    distance_ = std::clamp(distance_ * std::pow(kZoomPerNotch, notches), 0.5f, radius_ * 20.0f + 10.0f);
}

void OrbitCamera::FrameScene() {
    // Flat things (ground, roads, markings) are backdrop: they widen the framing only when nothing
    // else is drawn, so a level's far-reaching ground does not shrink its town to a speck.
    constexpr float kFlatHalfHeight = 0.05f;  // metres
    rt::Vector3 low[2] = {rt::Vector3(std::numeric_limits<float>::max()),
                          rt::Vector3(std::numeric_limits<float>::max())};
    rt::Vector3 high[2] = {rt::Vector3(std::numeric_limits<float>::lowest()),
                           rt::Vector3(std::numeric_limits<float>::lowest())};
    bool found[2] = {false, false};  // [0] solid things, [1] everything
    for (rt::MeshRenderer* renderer : rt::MeshRenderer::All()) {
        const rt::Mesh* mesh = renderer->mesh();
        if (mesh == nullptr || renderer->gameObject()->scene() != gameObject()->scene()) continue;
        const rt::Bounds world = rt::TransformBounds(renderer->transform()->localToWorldMatrix(),
                                                     mesh->bounds().center, mesh->bounds().extents);
        for (int set = world.extents.y < kFlatHalfHeight ? 1 : 0; set < 2; ++set) {
            low[set] = glm::min(low[set], world.min());
            high[set] = glm::max(high[set], world.max());
            found[set] = true;
        }
    }
    const int set = found[0] ? 0 : 1;
    const bool any = found[set];
    if (any) {
        centre_ = (low[set] + high[set]) * 0.5f;
        radius_ = std::max(glm::length(high[set] - low[set]) * 0.5f, 0.1f);
    }

    if (keepPlacedPose_) {
        const rt::Vector3 toCentre = centre_ - transform()->position();
        distance_ = std::max(glm::length(toCentre), 0.5f);
        const rt::Vector3 direction = toCentre / distance_;
        pitch_ =
            std::clamp(glm::degrees(std::asin(std::clamp(-direction.y, -1.0f, 1.0f))), kMinPitch, kMaxPitch);
        yaw_ = glm::degrees(std::atan2(direction.x, direction.z));
        return;
    }
    if (!any) return;  // nothing drawn: keep the default view
    // The nearest distance along the view direction at which every corner of the box is inside the
    // view, with a small margin: a corner at (x, y, z) from the centre in camera axes needs
    // |x| <= tan(half horizontal fov) * (z + d), likewise for y.
    rt::Camera* camera = gameObject()->GetComponent<rt::Camera>();
    const float halfVertical = glm::radians((camera != nullptr ? camera->fieldOfView() : 60.0f) * 0.5f);
    const float tanV = std::tan(halfVertical) * 0.9f;
    const float tanH = std::tan(halfVertical) * (camera != nullptr ? camera->aspect() : 1.0f) * 0.9f;
    const rt::Vector3 forward = Forward();
    const rt::Vector3 right = glm::normalize(glm::cross(rt::Vec3::up, forward));
    const rt::Vector3 up = glm::cross(forward, right);
    distance_ = 0.5f;
    for (int corner = 0; corner < 8; ++corner) {
        const rt::Vector3 point{corner & 1 ? high[set].x : low[set].x, corner & 2 ? high[set].y : low[set].y,
                                corner & 4 ? high[set].z : low[set].z};
        const rt::Vector3 offset = point - centre_;
        const float z = glm::dot(offset, forward);
        distance_ = std::max({distance_, std::abs(glm::dot(offset, right)) / tanH - z,
                              std::abs(glm::dot(offset, up)) / tanV - z});
    }
    // Zooming out must not clip the far side away.
    if (camera != nullptr) camera->SetFarClipPlane(std::max(camera->farClipPlane(), radius_ * 25.0f + 20.0f));
}

rt::Vector3 OrbitCamera::Forward() const {
    // Yaw 0 looks along +z; positive pitch looks down.
    const float yaw = glm::radians(yaw_);
    const float pitch = glm::radians(pitch_);
    return rt::Vector3{std::cos(pitch) * std::sin(yaw), -std::sin(pitch), std::cos(pitch) * std::cos(yaw)};
}

void OrbitCamera::LateUpdate() {
    if (!framed_) {
        FrameScene();
        if (rt::RenderPipeline* pipeline = rt::RenderPipeline::Get()) {
            sceneFogStart_ = pipeline->environment().fogStart;
            sceneFogEnd_ = pipeline->environment().fogEnd;
        }
        framed_ = true;
    }
    const rt::Vector3 forward = Forward();
    transform()->SetPositionAndRotation(centre_ - forward * distance_, rt::LookRotation(forward));
    // However far out we zoomed, shadows reach as far as the scene does, and the fog begins where it
    // would for a camera at the scene's near edge (else a whole level would drown in it).
    if (rt::RenderPipeline* pipeline = rt::RenderPipeline::Get()) {
        pipeline->settings().shadowDistance = distance_ + radius_;
        const float outside = std::max(distance_ - radius_, 0.0f);
        pipeline->environment().fogStart = sceneFogStart_ + outside;
        pipeline->environment().fogEnd = sceneFogEnd_ + outside;
    }
}

}  // namespace Game::App
