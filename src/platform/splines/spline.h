#pragma once

#include <optional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/json/record_io.h"
#include "platform/splines/spline_curve.h"
#include "platform/splines/spline_types.h"

namespace rt {

// A spline through control points stored in this object's local frame and answered in world space,
// so moving, turning or scaling the object moves the road. It has no per-frame work.
//
// The world-space curve and its arc-length table are a cache, rebuilt by the first query after the
// points, the settings or the transform's world pose change. Rebuilding reuses the cache's storage, so
// it allocates only when the table grows (more points, a higher sample rate); queries never allocate.
// Main thread only: const queries may refresh the cache.
class Spline : public Component {
public:
    // Control points.
    int pointCount() const { return static_cast<int>(points_.size()); }
    const std::vector<SplinePoint>& points() const { return points_; }
    void SetPoints(std::vector<SplinePoint> points);
    // Index 0 .. pointCount() - 1; anything else throws std::out_of_range.
    const SplinePoint& GetPoint(int index) const;
    void SetPoint(int index, const SplinePoint& point);
    Vector3 GetPointPosition(int index, SplineSpace space = SplineSpace::World) const;
    void SetPointPosition(int index, const Vector3& position, SplineSpace space = SplineSpace::World);

    // Shape settings.
    SplineType type() const { return type_; }
    void SetType(SplineType type);
    // A closed spline runs from the last point back to the first; percent 1 is the first point again.
    bool closed() const { return closed_; }
    void SetClosed(bool closed);
    // Arc-length table samples per segment (>= 1, else std::invalid_argument). More samples give a
    // more even percent and a closer first guess for projection, at a proportional cost per Project.
    int sampleRate() const { return sampleRate_; }
    void SetSampleRate(int samplesPerSegment);

    // World-space queries; see SplineCurve for their contracts. Percent is by arc length.
    void Project(const Vector3& worldPoint, SplineSample& out) const { Curve().Project(worldPoint, out); }
    // The same answer, sooner for a point that was last projected to `nearPercent` (a car on its lane).
    void Project(const Vector3& worldPoint, double nearPercent, SplineSample& out) const {
        Curve().Project(worldPoint, nearPercent, out);
    }
    double ProjectPercent(const Vector3& worldPoint, double nearPercent) const {
        return Curve().ProjectPercent(worldPoint, nearPercent);
    }
    void Evaluate(double percent, SplineSample& out) const { Curve().Evaluate(percent, out); }
    Vector3 EvaluatePosition(double percent) const { return Curve().EvaluatePosition(percent); }
    // World length (m) between two percents, by default of the whole spline.
    double CalculateLength(double fromPercent = 0.0, double toPercent = 1.0) const {
        return Curve().CalculateLength(fromPercent, toPercent);
    }
    double Travel(double fromPercent, double distance,
                  SplineDirection direction = SplineDirection::Forward) const {
        return Curve().Travel(fromPercent, distance, direction);
    }
    // The arc-length table's samples as percents, first to last (mesh generators follow them).
    int sampleCount() const { return Curve().sampleCount(); }
    double SamplePercent(int index) const { return Curve().SamplePercent(index); }

    // Changes each time the world-space curve is rebuilt, so followers know when to rebuild theirs.
    unsigned curveVersion() const {
        Curve();
        return curveVersion_;
    }

    // What a file may ask for: the arc-length table holds points x sample rate entries.
    static constexpr int kMaxFilePoints = 4096;
    static constexpr int kMaxFileSampleRate = 100;

    // File fields. "type" is the SplineType's number (0 Catmull-Rom, 1 linear); each point is
    // {"position": [x, y, z], "up": [x, y, z] or absent, "size": 1}. Applied through the setters.
    template <class V>
    void VisitFields(V& v) {
        std::vector<PointFields> points(points_.begin(), points_.end());
        SplineType type = type_;
        bool closed = closed_;
        int sampleRate = sampleRate_;
        v.Field("points", points, FieldRange{0, kMaxFilePoints});
        v.Field("type", type);
        v.Field("closed", closed);
        v.Field("sampleRate", sampleRate, FieldRange{1, kMaxFileSampleRate});
        SetPoints(std::vector<SplinePoint>(points.begin(), points.end()));
        SetType(type);
        SetClosed(closed);
        SetSampleRate(sampleRate);
    }

private:
    // A control point as files spell it.
    struct PointFields {
        Vector3 position{0, 0, 0};
        std::optional<Vector3> up;
        float size = 1.0f;

        PointFields() = default;
        PointFields(const SplinePoint& p) : position(p.position), up(p.up), size(p.size) {}  // NOLINT
        operator SplinePoint() const { return SplinePoint{position, up, size}; }             // NOLINT

        template <class V>
        void VisitFields(V& v) {
            v.Field("position", position);
            v.Field("up", up);
            v.Field("size", size);
        }
    };

    const SplineCurve& Curve() const;
    void MarkChanged() { dirty_ = true; }

    std::vector<SplinePoint> points_;
    SplineType type_ = SplineType::CatmullRom;
    bool closed_ = false;
    int sampleRate_ = 10;

    mutable SplineCurve curve_;
    mutable std::vector<CurvePoint> worldPoints_;  // build scratch, kept for its capacity
    mutable bool dirty_ = true;
    mutable unsigned builtTransformVersion_ = 0;
    mutable unsigned curveVersion_ = 0;
};

}  // namespace rt
