/*
 * Measures the route as a curve on the ground plane and derives road frames, lane segments and
 * distances from it. RouteGeometry builds its curve once; At turns a distance into a frame, and
 * AtExtended and LaneAcross build on that. Heights are ignored throughout.
 */
#include "route_geometry.h"

#include <algorithm>
#include <cmath>

namespace LevelAuthor {

RouteGeometry::RouteGeometry(const std::vector<rt::Vector2>& controlPoints) {
    std::vector<rt::CurvePoint> points;
    for (const rt::Vector2& p : controlPoints) points.push_back(rt::CurvePoint{rt::Vector3(p.x, 0, p.y)});
    curve_.Build(points, rt::SplineType::CatmullRom, false, kSampleRate);
}

RoadFrame RouteGeometry::At(double metres) const {
    rt::SplineSample sample;
    curve_.Evaluate(curve_.Travel(0.0, metres, rt::SplineDirection::Forward), sample);
    rt::Vector3 forward = glm::normalize(rt::Vector3(sample.forward.x, 0, sample.forward.z));
    // Forward (0, 0, 1) gives right (1, 0, 0).
    rt::Vector3 right(forward.z, 0, -forward.x);  // up x forward with y up
    return RoadFrame{rt::Vector3(sample.position.x, 0, sample.position.z), forward, right, sample.percent};
}

RoadFrame RouteGeometry::AtExtended(double metres) const {
    // At clamps to the route, so the rest is added along the end direction: 215 m on a 200 m route
    // moves 15 m on, and -10 m moves 10 m back.
    const double beyond = metres < 0 ? metres : std::max(0.0, metres - length());
    RoadFrame frame = At(metres);
    frame.position += frame.forward * static_cast<float>(beyond);
    return frame;
}

float RouteGeometry::DistanceTo(const rt::Vector3& point) const {
    rt::SplineSample sample;
    curve_.Project(rt::Vector3(point.x, 0, point.z), sample);
    return glm::length(rt::Vector2(sample.position.x - point.x, sample.position.z - point.z));
}

LaneSegment LaneAcross(const RouteGeometry& route, float at, float angleDegrees, bool fromRight, float reach,
                       float beyond) {
    const RoadFrame frame = route.At(at);
    const float angle = glm::radians(angleDegrees);
    // Points from the crossing towards the oncoming cars: at 35 degrees and a 36 m reach, about
    // 29.5 m ahead and 20.6 m sideways.
    const rt::Vector3 upstream =
        frame.forward * std::cos(angle) + frame.right * ((fromRight ? 1.0f : -1.0f) * std::sin(angle));
    return LaneSegment{frame.position + upstream * reach, frame.position - upstream * beyond, frame.position};
}

float SegmentDistance(const rt::Vector3& p, const rt::Vector3& a, const rt::Vector3& b) {
    const rt::Vector2 ap(p.x - a.x, p.z - a.z), ab(b.x - a.x, b.z - a.z);
    // Clamping keeps the nearest point on the segment; a and b must differ, or this divides by
    // zero.
    const float t = std::clamp(glm::dot(ap, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(ap - t * ab);
}

float YawDegrees(const rt::Vector3& forward) {
    return glm::degrees(std::atan2(forward.x, forward.z));
}

}  // namespace LevelAuthor
