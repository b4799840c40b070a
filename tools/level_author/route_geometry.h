#pragma once

#include <vector>

#include "platform/engine/math.h"
#include "platform/splines/spline_curve.h"

namespace LevelAuthor {

// A point of a road with its frame on the ground plane.
struct RoadFrame {
    rt::Vector3 position;
    rt::Vector3 forward;  // unit, along the road
    rt::Vector3 right;    // unit, to the road's right
    double percent = 0;   // 0 .. 1 along the road
};

// The route's centre line as the game will see it: the same curve (centripetal Catmull-Rom through the
// control points, sample rate 10) that the scene's spline builds, so distances written here match the
// distances the bus drives.
class RouteGeometry {
public:
    explicit RouteGeometry(const std::vector<rt::Vector2>& controlPoints);

    double length() const { return curve_.length(); }
    // The frame `metres` from the start (clamped to the route).
    RoadFrame At(double metres) const;
    // The same, but before the start and after the end the road runs on straight along its end
    // direction (the road the level continues on beyond its route).
    RoadFrame AtExtended(double metres) const;
    // Horizontal distance (m) from `point` to the centre line.
    float DistanceTo(const rt::Vector3& point) const;

    static constexpr int kSampleRate = 10;

private:
    rt::SplineCurve curve_;
};

// A traffic lane's straight centre line on the ground: its cars drive from `start` to `end` and cross
// the route at `crossing`.
struct LaneSegment {
    rt::Vector3 start;
    rt::Vector3 end;
    rt::Vector3 crossing;
};

// The lane crossing the route `at` m from its start whose oncoming arm, `reach` m long, leaves the
// route ahead at `angleDegrees` (90: square to it) on its right or left; it runs on `beyond` m past the
// crossing.
LaneSegment LaneAcross(const RouteGeometry& route, float at, float angleDegrees, bool fromRight, float reach,
                       float beyond);

// Horizontal distance (m) from `p` to the segment a-b.
float SegmentDistance(const rt::Vector3& p, const rt::Vector3& a, const rt::Vector3& b);

// Yaw in degrees that turns +z onto `forward` (rotation about y, as the files write rotations).
float YawDegrees(const rt::Vector3& forward);

}  // namespace LevelAuthor
