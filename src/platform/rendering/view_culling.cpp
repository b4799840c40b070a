#include "platform/rendering/view_culling.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "platform/physics/bounds.h"
#include "platform/rendering/frame_description.h"
#include "platform/rendering/frustum.h"
#include "platform/rendering/material.h"

namespace rt {

namespace {

// Half-thickness (m) below which a caster counts as a flat level surface.
constexpr float kFlatThickness = 0.005f;
// Depth (m) kept in front of the nearest caster, so its top is not clipped by rounding.
constexpr float kNearMargin = 1.0f;
constexpr int kMinShadowResolution = 256;
constexpr int kMaxShadowResolution = 4096;

bool InMask(const DrawItem& item, const CameraView& view) {
    return item.mesh != nullptr && (item.layerMask & view.cullingMask) != 0;
}

bool IsLit(const DrawItem& item) {
    return item.material == nullptr || item.material->shading() == ShadingModel::Lit;
}

bool CastsShadow(const DrawItem& item, bool lightFromAbove) {
    if (!item.castShadows || !IsLit(item)) return false;
    if (item.material != nullptr && item.material->transparent()) return false;
    return !(lightFromAbove && item.bounds.extents.y < kFlatThickness);
}

// The sphere (centre, radius in m) around the view frustum's slice from the near plane to the shadow
// distance. The radius is rounded up to 25 cm so it stays put while the projection does.
void FitReceivingSphere(const FrameDescription& frame, const CameraView& view, Vector3& center, float& radius) {
    const Matrix4 inverseViewProjection = glm::inverse(view.projection * view.view);
    Vector3 nearCorners[4], farCorners[4];
    Vector3 nearCenter(0), farCenter(0);
    for (int i = 0; i < 4; ++i) {
        const Vector2 ndc((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f);
        const Vector4 n = inverseViewProjection * Vector4(ndc, -1.0f, 1.0f);
        const Vector4 f = inverseViewProjection * Vector4(ndc, 1.0f, 1.0f);
        nearCorners[i] = Vector3(n) / n.w;
        farCorners[i] = Vector3(f) / f.w;
        nearCenter += nearCorners[i] * 0.25f;
        farCenter += farCorners[i] * 0.25f;
    }
    const Vector3 forward = glm::normalize(farCenter - nearCenter);
    const float nearDepth = glm::dot(nearCenter - view.position, forward);
    const float farDepth = glm::dot(farCenter - view.position, forward);
    const float sliceEnd = std::clamp(frame.settings.shadowDistance, nearDepth + 0.01f, farDepth);
    const float t = (sliceEnd - nearDepth) / std::max(farDepth - nearDepth, 1e-4f);
    center = view.position + forward * (0.5f * (nearDepth + sliceEnd));
    radius = 0.0f;
    for (int i = 0; i < 4; ++i) {
        radius = std::max(radius, glm::length(nearCorners[i] - center));
        radius = std::max(radius, glm::length(nearCorners[i] + (farCorners[i] - nearCorners[i]) * t - center));
    }
    radius = std::ceil(radius * 4.0f) / 4.0f;
}

void FitShadow(const FrameDescription& frame, const Frustum& viewFrustum, CameraView& view) {
    ShadowCasting& shadow = view.shadow;
    shadow.resolution = ShadowResolutionFor(view.pixelSize, frame.settings.shadowResolution);
    Vector3 center;
    float radius = 0.0f;
    FitReceivingSphere(frame, view, center, radius);

    // Light space: the eye on the sphere's surface toward the light, looking down -z at its centre,
    // so depth (-z) runs from 0 at the sphere's light side to 2r at its far side.
    const Vector3 direction = glm::normalize(frame.mainLight.direction);
    const Vector3 up = std::abs(direction.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    const Matrix4 lightView = glm::lookAt(center - direction * radius, center, up);
    const bool lightFromAbove = direction.y < 0.0f;
    float nearest = 0.0f;
    for (std::size_t i = 0; i < frame.draws.size(); ++i) {
        const DrawItem& item = frame.draws[i];
        if (!InMask(item, view) || !CastsShadow(item, lightFromAbove)) continue;
        // Its shadow never enters the view: the light carries it away from every point of sight.
        if (!viewFrustum.SweptIntersects(item.bounds, direction)) continue;
        const Bounds box = TransformBounds(lightView, item.bounds.center, item.bounds.extents);
        // Beside the sphere's shadow column, or wholly past the sphere: its shadow lands elsewhere.
        if (std::abs(box.center.x) > radius + box.extents.x || std::abs(box.center.y) > radius + box.extents.y)
            continue;
        const float nearDepth = -(box.center.z + box.extents.z);
        if (nearDepth > 2.0f * radius) continue;
        nearest = std::min(nearest, nearDepth);
        shadow.casters.push_back(static_cast<std::uint32_t>(i));
    }

    Matrix4 projection = glm::ortho(-radius, radius, -radius, radius, nearest - kNearMargin, 2.0f * radius);
    // Move the map in whole texels.
    const Vector4 origin = projection * lightView * Vector4(0, 0, 0, 1);
    const float half = 0.5f * static_cast<float>(shadow.resolution);
    const Vector2 texels(origin.x * half, origin.y * half);
    projection[3][0] += (std::round(texels.x) - texels.x) / half;
    projection[3][1] += (std::round(texels.y) - texels.y) / half;
    shadow.lightViewProjection = projection * lightView;
    shadow.texelWorldSize = 2.0f * radius / static_cast<float>(shadow.resolution);
}

void CullView(const FrameDescription& frame, CameraView& view) {
    view.visibleDraws.clear();
    view.shadow.casters.clear();
    const Frustum frustum(view.projection * view.view);
    bool litReceiver = false;
    for (std::size_t i = 0; i < frame.draws.size(); ++i) {
        const DrawItem& item = frame.draws[i];
        if (!InMask(item, view) || !frustum.Intersects(item.bounds)) continue;
        view.visibleDraws.push_back(static_cast<std::uint32_t>(i));
        litReceiver |= item.receiveShadows && IsLit(item);
    }
    const MainLightInfo& light = frame.mainLight;
    // Views of unlit things only (a UI camera, say) skip the shadow map's cost.
    view.shadow.enabled = litReceiver && light.present && frame.settings.mainLightShadows &&
                          light.shadows != LightShadows::None;
    if (view.shadow.enabled) FitShadow(frame, frustum, view);
}

}  // namespace

int ShadowResolutionFor(const Vector2& pixelSize, int maxResolution) {
    const int cap = std::clamp(maxResolution, kMinShadowResolution, kMaxShadowResolution);
    const float longSide = std::min(std::max(pixelSize.x, pixelSize.y), 2.0f * kMaxShadowResolution);
    if (!(longSide > 0.0f)) return cap;
    const int nearest = 1 << static_cast<int>(std::lround(std::log2(longSide)));
    return std::clamp(nearest, kMinShadowResolution, cap);
}

void CullViews(FrameDescription& frame) {
    for (CameraStackDescription& stack : frame.stacks) {
        CullView(frame, stack.base);
        for (CameraView& overlay : stack.overlays) CullView(frame, overlay);
    }
}

}  // namespace rt
