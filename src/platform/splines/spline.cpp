/*
 * Holds a spline's control points in local space and turns them into a world-space curve on
 * demand. The setters only store values and raise the dirty flag, so a run of edits costs one
 * rebuild at the next Curve() call. Where an argument is checked, that happens before anything is
 * written, so a throw leaves the spline unchanged.
 */
#include "platform/splines/spline.h"

#include <fmt/format.h>

#include <stdexcept>
#include <utility>

#include "platform/engine/transform.h"

namespace rt {

namespace {

// An empty spline rejects every index; with 3 points, 0 to 2 pass and 3 throws.
void CheckIndex(int index, int count) {
    if (index < 0 || index >= count) {
        throw std::out_of_range(
            fmt::format("spline point {0} out of range (the spline has {1})", index, count));
    }
}

}  // namespace

void Spline::SetPoints(std::vector<SplinePoint> points) {
    points_ = std::move(points);
    MarkChanged();
}

const SplinePoint& Spline::GetPoint(int index) const {
    CheckIndex(index, pointCount());
    return points_[static_cast<size_t>(index)];
}

void Spline::SetPoint(int index, const SplinePoint& point) {
    CheckIndex(index, pointCount());
    points_[static_cast<size_t>(index)] = point;
    MarkChanged();
}

Vector3 Spline::GetPointPosition(int index, SplineSpace space) const {
    const Vector3& local = GetPoint(index).position;
    // Converts the stored point directly, so reading a position never triggers a curve rebuild.
    return space == SplineSpace::World ? transform()->TransformPoint(local) : local;
}

void Spline::SetPointPosition(int index, const Vector3& position, SplineSpace space) {
    CheckIndex(index, pointCount());
    // Only the position is replaced; the point's up and size stay.
    points_[static_cast<size_t>(index)].position =
        space == SplineSpace::World ? transform()->InverseTransformPoint(position) : position;
    MarkChanged();
}

void Spline::SetType(SplineType type) {
    type_ = type;
    MarkChanged();
}

void Spline::SetClosed(bool closed) {
    closed_ = closed;
    MarkChanged();
}

void Spline::SetSampleRate(int samplesPerSegment) {
    if (samplesPerSegment < 1) {
        throw std::invalid_argument(
            fmt::format("spline sample rate must be at least 1, got {0}", samplesPerSegment));
    }
    sampleRate_ = samplesPerSegment;
    MarkChanged();
}

const SplineCurve& Spline::Curve() const {
    const Transform* t = transform();
    // Transform moves never call MarkChanged(), hence the version test. dirty_ starts true, so the
    // first call builds even if the versions happen to match.
    if (!dirty_ && builtTransformVersion_ == t->worldVersion()) return curve_;

    // Built from world-space points, so lengths, percents and projection are in world metres. Under
    // moves, turns and uniform scale this is exactly the local curve carried along; a non-uniform scale
    // gives the curve through the stretched points.
    worldPoints_.resize(points_.size());
    for (size_t i = 0; i < points_.size(); ++i) {
        const SplinePoint& p = points_[i];
        CurvePoint& w = worldPoints_[i];
        w.position = t->TransformPoint(p.position);
        // A point without its own up gets world up, not the object's, so tilting the object does
        // not tilt it.
        const Vector3 up = p.up ? t->TransformDirection(*p.up) : Vec3::up;
        // Normalizing a near-zero vector would give NaN or noise, so world up replaces it.
        w.up = glm::length(up) > 1e-6f ? glm::normalize(up) : Vec3::up;
        w.size = p.size;
    }
    curve_.Build(worldPoints_, type_, closed_, sampleRate_);
    // Marked fresh only after Build returns: if it throws, the next query builds again.
    dirty_ = false;
    builtTransformVersion_ = t->worldVersion();
    ++curveVersion_;
    return curve_;
}

}  // namespace rt
