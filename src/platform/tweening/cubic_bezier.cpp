/*
 * Evaluates a cubic curve by parameter or by fraction of its length. The constructor sums the
 * straight distances between samples into cumulative_, and PointAtFraction searches that table to
 * turn a length back into a parameter.
 */
#include "platform/tweening/cubic_bezier.h"

#include <algorithm>

namespace rt {

CubicBezier::CubicBezier(const Vector3& start, const Vector3& control1, const Vector3& control2,
                         const Vector3& end, int resolution)
    : p0_(start), p1_(control1), p2_(control2), p3_(end) {
    // At least one step, so the table has two or more entries; PointAtFraction divides by the step
    // count and searches from the second entry.
    int steps = std::max(resolution, 1);
    cumulative_.reserve(static_cast<size_t>(steps) + 1);
    cumulative_.push_back(0);
    Vector3 previous = p0_;
    for (int i = 1; i <= steps; ++i) {
        Vector3 point = PointAtParameter(static_cast<float>(i) / static_cast<float>(steps));
        cumulative_.push_back(cumulative_.back() + glm::length(point - previous));
        previous = point;
    }
}

Vector3 CubicBezier::PointAtParameter(float u) const {
    float v = 1 - u;
    return v * v * v * p0_ + 3 * v * v * u * p1_ + 3 * v * u * u * p2_ + u * u * u * p3_;
}

Vector3 CubicBezier::PointAtFraction(float fraction) const {
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    if (fraction >= 1) return p3_;
    const float steps = static_cast<float>(cumulative_.size() - 1);
    const float total = length();
    if (total <= 0) return PointAtParameter(fraction);  // all four points coincide
    const float target = fraction * total;
    // First sample at or past the target; the point lies in the segment before it.
    auto after = std::lower_bound(cumulative_.begin() + 1, cumulative_.end(), target);
    if (after == cumulative_.end()) --after;
    const auto index = static_cast<float>(after - cumulative_.begin() - 1);
    const float segmentStart = *(after - 1);
    const float segmentLength = *after - segmentStart;
    const float within = segmentLength > 0 ? (target - segmentStart) / segmentLength : 0;
    // With a table of 0, 1, 4 and fraction 0.5, target is 2: index is 1, within is (2 - 1) / 3,
    // and the parameter is about 0.667.
    return PointAtParameter((index + within) / steps);
}

}  // namespace rt
