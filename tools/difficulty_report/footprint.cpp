/*
 * Measures the clear distance between two objects seen from above, each reduced to an oriented
 * rectangle on the xz plane. FootprintOf flattens a transform into such a rectangle, and Gap
 * compares two of them; height plays no part.
 */
#include "footprint.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/transform.h"

namespace DifficultyReport {
namespace {

std::array<rt::Vector2, 4> Corners(const Footprint& f) {
    const rt::Vector2 l = f.forward * f.halfLength, w = f.right * f.halfWidth;
    return {f.centre + l + w, f.centre + l - w, f.centre - l + w, f.centre - l - w};
}

// Zero for a point inside or on the edge, because each axis counts only the excess over the half
// size.
float PointToFootprint(const rt::Vector2& point, const Footprint& f) {
    const rt::Vector2 d = point - f.centre;
    const float along = std::max(std::abs(glm::dot(d, f.forward)) - f.halfLength, 0.0f);
    const float across = std::max(std::abs(glm::dot(d, f.right)) - f.halfWidth, 0.0f);
    return std::hypot(along, across);
}

// Whether the two rectangles overlap.
bool Overlap(const Footprint& a, const Footprint& b) {
    // Separating axes: the four edge normals of two rectangles.
    for (const rt::Vector2& axis : {a.forward, a.right, b.forward, b.right}) {
        auto extent = [&](const Footprint& f) {
            return f.halfLength * std::abs(glm::dot(f.forward, axis)) + f.halfWidth * std::abs(glm::dot(f.right, axis));
        };
        // Strictly greater, so rectangles that just touch count as overlapping.
        if (std::abs(glm::dot(b.centre - a.centre, axis)) > extent(a) + extent(b)) return false;
    }
    return true;
}

}  // namespace

Footprint FootprintOf(const rt::Transform& transform, float halfLength, float halfWidth) {
    const rt::Vector3 p = transform.position(), f = transform.rotation() * rt::Vector3(0, 0, 1);
    const rt::Vector2 flat(f.x, f.z);
    // A forward pointing straight up or down has no flat direction to normalise, so +z stands in.
    const rt::Vector2 forward = glm::length(flat) > 1e-6f ? glm::normalize(flat) : rt::Vector2(0, 1);
    return {rt::Vector2(p.x, p.z), forward, rt::Vector2(forward.y, -forward.x), halfLength, halfWidth};
}

float Gap(const Footprint& a, const Footprint& b) {
    // Needed first: two rectangles crossing like a plus sign have no corner inside each other, so
    // the corner distances alone would report a gap.
    if (Overlap(a, b)) return 0;
    // Two rectangles apart are nearest at a corner of one of them.
    float gap = PointToFootprint(Corners(a)[0], b);
    for (const rt::Vector2& c : Corners(a)) gap = std::min(gap, PointToFootprint(c, b));
    for (const rt::Vector2& c : Corners(b)) gap = std::min(gap, PointToFootprint(c, a));
    return gap;
}

}  // namespace DifficultyReport
