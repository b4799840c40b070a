/*
 * Merges a wheel's ray hits into one contact by summing weighted points and normals in one pass,
 * then dividing by the total weight.
 */
#include "vehicle/wheel_ground_hits.h"

#include <algorithm>

namespace Game {

namespace {
constexpr float kMinHitWeight = 0.1f;
}

WheelGroundContact AverageWheelGroundHits(std::span<const rt::RaycastHit> hits, const rt::Vector3& wheelUp,
                                          float radius) {
    WheelGroundContact contact;
    float weightSum = 0;
    const float diameter = 2 * radius;
    for (const rt::RaycastHit& hit : hits) {
        if (hit.distance <= 0) continue;
        if (glm::dot(hit.normal, wheelUp) < 0 && hit.distance < radius) continue;
        contact.valid = true;
        // With radius 0.5, a hit at 0.25 weighs 0.75, and one at 0.95 weighs 0.1 instead of 0.05.
        const float weight = std::max(1 - hit.distance / diameter, kMinHitWeight);
        weightSum += weight;
        contact.normal += hit.normal * weight;
        contact.point += hit.point * weight;
    }
    // Without an accepted hit weightSum is 0, so the division must be skipped.
    if (contact.valid) {
        contact.point /= weightSum;
        contact.normal = glm::normalize(contact.normal / weightSum);
    }
    return contact;
}

}  // namespace Game
