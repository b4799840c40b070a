#include "route_geometry.h"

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
    rt::Vector3 right(forward.z, 0, -forward.x);  // up x forward with y up
    return RoadFrame{rt::Vector3(sample.position.x, 0, sample.position.z), forward, right, sample.percent};
}

float RouteGeometry::DistanceTo(const rt::Vector3& point) const {
    rt::SplineSample sample;
    curve_.Project(rt::Vector3(point.x, 0, point.z), sample);
    return glm::length(rt::Vector2(sample.position.x - point.x, sample.position.z - point.z));
}

float YawDegrees(const rt::Vector3& forward) {
    return glm::degrees(std::atan2(forward.x, forward.z));
}

}  // namespace LevelAuthor
