/*
 * Sorts one view's visible draws into the three lists a backend draws from. Build makes one pass
 * for the opaque draws and one for the transparent ones, and both use the same scratch list of
 * distance keys, so it is cleared before each. The lists hold indexes into the frame's draws and
 * fit only the frame they were built from.
 */
#include "platform/rendering/draw_order.h"

#include <algorithm>

#include "platform/rendering/frame_description.h"
#include "platform/rendering/material.h"

namespace rt {

namespace {

float DistanceSquared(const DrawItem& item, const CameraView& view) {
    const Vector3 offset = item.bounds.center - view.position;
    return glm::dot(offset, offset);
}

// Sorted by distance², nearest first; ties keep their gathering order.
void SortNearestFirst(std::vector<std::pair<float, std::uint32_t>>& keyed) {
    // std::sort is not stable, so the draw index settles ties.
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first || (a.first == b.first && a.second < b.second); });
}

}  // namespace

void ViewDrawOrder::Build(const FrameDescription& frame, const CameraView& view) {
    solid.clear();
    layered.clear();
    transparent.clear();

    keyed_.clear();
    for (const std::uint32_t index : view.visibleDraws) {
        const DrawItem& item = frame.draws[index];
        // A draw without a material counts as opaque.
        if (item.material != nullptr && item.material->transparent()) continue;
        // Extents are half sizes: 0.02 means 0.04 m thick and layered, 0.03 means 0.06 m and
        // solid.
        if (2.0f * item.bounds.extents.y < kLayeredSurfaceThickness) {
            layered.push_back(index);
        } else {
            keyed_.emplace_back(DistanceSquared(item, view), index);
        }
    }
    SortNearestFirst(keyed_);
    for (const auto& [distance, index] : keyed_) solid.push_back(index);

    keyed_.clear();
    for (const std::uint32_t index : view.visibleDraws) {
        const DrawItem& item = frame.draws[index];
        // Negated: farthest first, ties still in gathering order.
        if (item.material != nullptr && item.material->transparent())
            keyed_.emplace_back(-DistanceSquared(item, view), index);
    }
    // Squared distances 4 and 25 are keyed as -4 and -25, so 25 comes first.
    SortNearestFirst(keyed_);
    for (const auto& [distance, index] : keyed_) transparent.push_back(index);
}

}  // namespace rt
