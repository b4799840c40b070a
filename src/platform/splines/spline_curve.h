#pragma once

#include <limits>
#include <span>
#include <vector>

#include "platform/engine/math.h"
#include "platform/splines/spline_types.h"

namespace rt {

// A control point in the curve's own frame with its up already resolved.
struct CurvePoint {
    Vector3 position{0, 0, 0};
    Vector3 up = Vec3::up;
    float size = 1.0f;
};

// The geometry of a spline in one frame, with no scene behind it: the curve through its points and an
// arc-length table sampled at `samplesPerSegment` equal parameter steps per segment. Percent is a
// fraction of the table's length, so equal percent steps are equal distances; the table is also the
// coarse stage of projection. Build() is the only call that allocates, and only when the table grows;
// every query works on the caller's sample and the stack.
//
// Curve parameter u runs from 0 at the first point to segmentCount() at the last (a closed curve's
// last segment runs from the last point back to the first).
class SplineCurve {
public:
    // Replaces the curve. A linear curve samples once per segment: its pieces are straight, so the
    // table is exact. Fewer than two points give a curve that is that point (or the origin).
    void Build(std::span<const CurvePoint> points, SplineType type, bool closed, int samplesPerSegment);

    int pointCount() const { return static_cast<int>(points_.size()); }
    int segmentCount() const { return segments_; }
    bool closed() const { return closed_; }
    // Length of the sampled curve (m).
    double length() const { return cumulative_.empty() ? 0.0 : cumulative_.back(); }

    // The sample at `percent` (clamped to 0..1).
    void Evaluate(double percent, SplineSample& out) const;
    Vector3 EvaluatePosition(double percent) const;
    // The closest point of the whole curve to `point`: the nearest chord of the table (found through
    // boxes of chords, so its cost hardly grows with the curve's length), then a few Newton steps on
    // the curve itself. Points beyond the ends of an open curve land on percent 0 or 1.
    void Project(const Vector3& point, SplineSample& out) const;
    // The same answer, found sooner for a point near the curve at `nearPercent` (a follower's last
    // projection): the chords there bound the search before any box is opened, so most are passed over.
    void Project(const Vector3& point, double nearPercent, SplineSample& out) const;
    // Only the percent of that projection, for callers that need no frame.
    double ProjectPercent(const Vector3& point, double nearPercent) const;
    // Distance along the curve between two percents (m).
    double CalculateLength(double fromPercent = 0.0, double toPercent = 1.0) const;
    // The percent `distance` metres from `fromPercent`: clamped at the ends of an open curve, wrapped
    // around a closed one.
    double Travel(double fromPercent, double distance, SplineDirection direction) const;

    // The arc-length table's sample points, first to last, as percents (for meshes that follow it).
    int sampleCount() const { return static_cast<int>(cumulative_.size()); }
    double SamplePercent(int index) const;

private:
    struct Frame {
        Vector3 position;
        Vector3 velocity;      // d position / du
        Vector3 acceleration;  // d2 position / du2
        int segment = 0;
        float t = 0;  // 0..1 within the segment
    };

    // Axis-aligned bounds for the coarse projection stage.
    struct Bounds {
        Vector3 min;
        Vector3 max;
        // Squared distance from `point` to the bounds (0 inside): nothing in them is nearer. Inline:
        // projection measures many of them.
        float DistanceSquared(const Vector3& point) const {
            const Vector3 outside = glm::max(glm::max(min - point, point - max), Vector3(0));
            return glm::dot(outside, outside);
        }
    };
    // Around the table chords [firstChord, endChord).
    struct ChordBox : Bounds {
        int firstChord = 0;
        int endChord = 0;
    };
    // Around the chord boxes [firstBox, endBox), so a far stretch of a long curve is passed over at once.
    struct BoxGroup : Bounds {
        int firstBox = 0;
        int endBox = 0;
    };
    struct NearestChord {
        float distance = std::numeric_limits<float>::max();  // squared (m2)
        int chord = 0;
        float fraction = 0;  // along the chord, 0..1
    };
    // Keeps in `nearest` the closer of it and the chords [firstChord, endChord) nearest to `point`.
    void ScanChords(int firstChord, int endChord, const Vector3& point, NearestChord& nearest) const;
    // The parameter of the point of the curve closest to `point`: scans every box but `scannedBox`
    // that may hold a chord nearer than `nearest`, then refines on the curve.
    double ClosestParameter(const Vector3& point, size_t scannedBox, NearestChord& nearest) const;
    // The same, first bounded by the chords about `nearPercent`.
    double ClosestParameterNear(const Vector3& point, double nearPercent) const;
    // The projection's sample at the closest parameter u.
    void FillProjection(double u, SplineSample& out) const;
    // The table chord that holds the point `distance` m along (clamped to the first and last).
    int ChordAtDistance(double distance) const;

    // Segment index and local parameter 0..1 for u (wrapped on a closed curve, clamped otherwise).
    void Locate(double u, int& segment, float& t) const;
    int NextPoint(int index) const { return closed_ && index + 1 == pointCount() ? 0 : index + 1; }
    Frame FrameAt(double u) const;
    // `frameAtU`, when given, is FrameAt(u), already evaluated by the caller.
    double PercentAtParameter(double u, const Frame* frameAtU = nullptr) const;
    double ParameterAtPercent(double percent) const;
    void FillSample(double u, double percent, SplineSample& out) const;
    void FillSample(double u, const Frame& frameAtU, double percent, SplineSample& out) const;

    std::vector<CurvePoint> points_;
    std::vector<Vector3> tangents_;   // Catmull-Rom tangent at each point, per unit of knot time
    std::vector<float> spans_;        // knot span of each segment
    std::vector<Vector3> samples_;    // table positions, sample j at u = j / rate_
    std::vector<double> cumulative_;  // length from the start to sample j (m)
    std::vector<ChordBox> boxes_;     // every kChordsPerBox consecutive chords of the table
    std::vector<BoxGroup> groups_;    // every kBoxesPerGroup consecutive boxes
    SplineType type_ = SplineType::CatmullRom;
    bool closed_ = false;
    int segments_ = 0;
    int rate_ = 1;
};

}  // namespace rt
