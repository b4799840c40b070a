#include "platform/splines/spline_curve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rt {

namespace {

// Newton steps for projection and for finding u at a percent. Both start within one table interval
// of the answer, where the functions are close to linear or quadratic in u, so a few steps reach
// float precision.
constexpr int kRefineSteps = 4;
// Below this tangent length (m per unit u) the direction is taken from a short chord instead.
constexpr float kMinTangent = 1e-6f;
constexpr double kChordHalfStep = 1e-3;
// Smallest knot span (sqrt m), so repeated points make an empty segment instead of a division by zero.
constexpr float kMinSpan = 1e-4f;
// Projection has settled once a Newton step moves the point less than this along the curve (m).
constexpr double kSettledStep = 1e-4;
// Chords of the table per box of the coarse projection stage: a box costs less to measure than its
// chords, and a point beside the road opens only the few boxes about it.
constexpr int kChordsPerBox = 4;
// Boxes per group: a route of several hundred chords is a dozen groups, of which a point beside the
// road opens one or two.
constexpr int kBoxesPerGroup = 8;
// Boxes grow by this (m) plus this fraction of their largest coordinate, more than float rounding
// can move a point of a chord outside its box, so a box is never wrongly passed over.
constexpr float kBoxMargin = 1e-3f;
constexpr float kBoxMarginPerMetre = 1e-5f;

// Index in [first, end) of the bounds nearest to `point` (the first of equals).
template <class B>
size_t Nearest(const std::vector<B>& bounds, size_t first, size_t end, const Vector3& point) {
    size_t best = first;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = first; i < end; ++i) {
        const float distance = bounds[i].DistanceSquared(point);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

}  // namespace

void SplineCurve::Build(std::span<const CurvePoint> points, SplineType type, bool closed,
                        int samplesPerSegment) {
    points_.assign(points.begin(), points.end());
    type_ = type;
    closed_ = closed;
    const int n = pointCount();
    segments_ = n < 2 ? 0 : (closed ? n : n - 1);
    rate_ = type == SplineType::Linear ? 1 : std::max(1, samplesPerSegment);

    // Centripetal Catmull-Rom: knot spans grow with the square root of the chord lengths, which keeps
    // unevenly spaced points free of overshoot, cusps and loops (a uniform parameter would fold a
    // straight road back on itself past a short segment). Each point's tangent is per unit of knot
    // time; a segment's Hermite tangents are those times its span. An open curve's end points mirror
    // their one neighbour, so the curve leaves along the first and last chords.
    spans_.assign(static_cast<size_t>(segments_), 1.0f);
    tangents_.assign(static_cast<size_t>(n), Vector3(0));
    if (type == SplineType::CatmullRom && n >= 2) {
        auto at = [&](int k) { return points_[static_cast<size_t>(k)].position; };
        for (int s = 0; s < segments_; ++s) {
            spans_[static_cast<size_t>(s)] =
                std::max(kMinSpan, std::sqrt(glm::length(at(NextPoint(s)) - at(s))));
        }
        for (int i = 0; i < n; ++i) {
            const bool first = !closed && i == 0, last = !closed && i == n - 1;
            Vector3& m = tangents_[static_cast<size_t>(i)];
            if (first) {
                m = (at(1) - at(0)) / spans_[0];
            } else if (last) {
                m = (at(n - 1) - at(n - 2)) / spans_[static_cast<size_t>(n - 2)];
            } else {
                const int prev = (i + n - 1) % n, next = NextPoint(i);
                const float before = spans_[static_cast<size_t>(prev)],
                            after = spans_[static_cast<size_t>(i)];
                m = (at(i) - at(prev)) / before - (at(next) - at(prev)) / (before + after) +
                    (at(next) - at(i)) / after;
            }
        }
    }

    const size_t count = n == 0 ? 0 : static_cast<size_t>(segments_ * rate_ + 1);
    samples_.resize(count);
    cumulative_.resize(count);
    for (size_t j = 0; j < count; ++j) {
        samples_[j] = FrameAt(static_cast<double>(j) / rate_).position;
        cumulative_[j] = j == 0 ? 0.0 : cumulative_[j - 1] + glm::length(samples_[j] - samples_[j - 1]);
    }

    // Each box holds the samples of its chords, so it holds the chords.
    const size_t chords = count < 2 ? 0 : count - 1;
    const size_t boxes = (chords + kChordsPerBox - 1) / kChordsPerBox;
    boxes_.resize(boxes);
    for (size_t b = 0; b < boxes; ++b) {
        const size_t first = b * kChordsPerBox, last = std::min(first + kChordsPerBox, chords);
        Vector3 lo = samples_[first], hi = samples_[first];
        for (size_t j = first + 1; j <= last; ++j) {
            lo = glm::min(lo, samples_[j]);
            hi = glm::max(hi, samples_[j]);
        }
        const Vector3 extent = glm::max(glm::abs(lo), glm::abs(hi));
        const float largest = std::max({extent.x, extent.y, extent.z});
        const Vector3 margin(kBoxMargin + kBoxMarginPerMetre * largest);
        boxes_[b] = ChordBox{{lo - margin, hi + margin}, static_cast<int>(first), static_cast<int>(last)};
    }
    // A group's bounds are its boxes' bounds, so it is never nearer than they are wrongly.
    groups_.resize((boxes + kBoxesPerGroup - 1) / kBoxesPerGroup);
    for (size_t g = 0; g < groups_.size(); ++g) {
        const size_t first = g * kBoxesPerGroup, end = std::min(first + kBoxesPerGroup, boxes);
        BoxGroup& group = groups_[g];
        group =
            BoxGroup{{boxes_[first].min, boxes_[first].max}, static_cast<int>(first), static_cast<int>(end)};
        for (size_t b = first + 1; b < end; ++b) {
            group.min = glm::min(group.min, boxes_[b].min);
            group.max = glm::max(group.max, boxes_[b].max);
        }
    }
}

void SplineCurve::Locate(double u, int& segment, float& t) const {
    // Points near the float limit give infinite lengths and then a NaN parameter, which would turn
    // into a wild index below; such a curve answers its start.
    if (!std::isfinite(u)) u = 0;
    const double span = segments_;
    if (closed_) {
        u = std::fmod(u, span);
        if (u < 0) u += span;
        if (u >= span) u = 0;  // fmod of a value just below zero can round up to span
    } else {
        u = std::clamp(u, 0.0, span);
    }
    segment = std::min(static_cast<int>(std::floor(u)), segments_ - 1);
    t = static_cast<float>(u - segment);
}

SplineCurve::Frame SplineCurve::FrameAt(double u) const {
    Frame f{};
    if (points_.empty()) return f;
    if (segments_ == 0) {
        f.position = points_[0].position;
        return f;
    }
    Locate(u, f.segment, f.t);
    const Vector3& a = points_[static_cast<size_t>(f.segment)].position;
    const Vector3& b = points_[static_cast<size_t>(NextPoint(f.segment))].position;
    const float t = f.t;
    if (type_ == SplineType::Linear) {
        f.position = a + (b - a) * t;
        f.velocity = b - a;
        return f;
    }
    // Cubic Hermite between a and b with the points' tangents, and its first two derivatives.
    const float span = spans_[static_cast<size_t>(f.segment)];
    const Vector3 ma = tangents_[static_cast<size_t>(f.segment)] * span;
    const Vector3 mb = tangents_[static_cast<size_t>(NextPoint(f.segment))] * span;
    const float t2 = t * t, t3 = t2 * t;
    f.position = (2 * t3 - 3 * t2 + 1) * a + (t3 - 2 * t2 + t) * ma + (-2 * t3 + 3 * t2) * b + (t3 - t2) * mb;
    f.velocity =
        (6 * t2 - 6 * t) * a + (3 * t2 - 4 * t + 1) * ma + (-6 * t2 + 6 * t) * b + (3 * t2 - 2 * t) * mb;
    f.acceleration = (12 * t - 6) * a + (6 * t - 4) * ma + (-12 * t + 6) * b + (6 * t - 2) * mb;
    return f;
}

// Within one table interval the distance from its first sample is measured as the straight chord to
// the point: the chord and the arc differ by second-order terms over so short an interval, and unlike
// a linear blend in u it does not assume the curve moves at an even speed inside the interval.
double SplineCurve::PercentAtParameter(double u, const Frame* frameAtU) const {
    const double total = length();
    if (total <= 0 || !std::isfinite(u)) return 0.0;  // as in Locate: no wild table index
    const double given = u;
    const double span = segments_;
    if (closed_) {
        u = std::fmod(u, span);
        if (u < 0) u += span;
    } else {
        u = std::clamp(u, 0.0, span);
    }
    const int j = std::min(static_cast<int>(std::floor(u * rate_)), sampleCount() - 2);
    const double start = cumulative_[static_cast<size_t>(j)];
    const double step = cumulative_[static_cast<size_t>(j) + 1] - start;
    const Vector3 position = frameAtU != nullptr && u == given ? frameAtU->position : FrameAt(u).position;
    const double chord = glm::length(position - samples_[static_cast<size_t>(j)]);
    return std::min((start + std::min(chord, step)) / total, 1.0);
}

double SplineCurve::ParameterAtPercent(double percent) const {
    const double total = length();
    if (total <= 0) return 0.0;
    const double d = std::clamp(percent, 0.0, 1.0) * total;
    const int j = ChordAtDistance(d);
    const double start = cumulative_[static_cast<size_t>(j)];
    const double step = cumulative_[static_cast<size_t>(j) + 1] - start;
    const double lo = static_cast<double>(j) / rate_, hi = static_cast<double>(j + 1) / rate_;
    const double frac = step > 0 ? (d - start) / step : 0.0;
    if (frac <= 0) return lo;
    if (frac >= 1) return hi;
    double u = lo + frac * (hi - lo);
    if (type_ == SplineType::Linear) return u;  // straight pieces: the blend is already exact

    // Newton on |C(u) - s_j| = d - start, the inverse of PercentAtParameter.
    const Vector3& s0 = samples_[static_cast<size_t>(j)];
    for (int iteration = 0; iteration < kRefineSteps; ++iteration) {
        const Frame f = FrameAt(u);
        const Vector3 chord = f.position - s0;
        const double chordLength = glm::length(chord);
        const double slope =
            chordLength > kMinTangent ? glm::dot(chord, f.velocity) / chordLength : glm::length(f.velocity);
        if (slope <= 0) break;
        u = std::clamp(u - (chordLength - (d - start)) / slope, lo, hi);
    }
    return u;
}

void SplineCurve::FillSample(double u, double percent, SplineSample& out) const {
    if (points_.empty()) {
        out = SplineSample{};
        out.percent = percent;
        return;
    }
    FillSample(u, FrameAt(u), percent, out);
}

void SplineCurve::FillSample(double u, const Frame& f, double percent, SplineSample& out) const {
    out = SplineSample{};
    out.percent = percent;
    out.position = f.position;

    Vector3 tangent = f.velocity;
    if (glm::length(tangent) < kMinTangent && segments_ > 0) {
        // A stalled parameter (repeated points): take the direction of a short chord around u.
        const double lo = closed_ ? u - kChordHalfStep : std::max(0.0, u - kChordHalfStep);
        const double hi = closed_ ? u + kChordHalfStep : std::min<double>(segments_, u + kChordHalfStep);
        tangent = FrameAt(hi).position - FrameAt(lo).position;
    }
    const CurvePoint& a = points_[static_cast<size_t>(f.segment)];
    const CurvePoint& b = segments_ > 0 ? points_[static_cast<size_t>(NextPoint(f.segment))] : a;
    const Vector3 up = a.up + (b.up - a.up) * f.t;
    out.size = a.size + (b.size - a.size) * f.t;

    out.forward = glm::length(tangent) < kMinTangent ? Vec3::forward : glm::normalize(tangent);
    out.rotation = LookRotation(out.forward, up);
    out.right = out.rotation * Vec3::right;
    out.up = out.rotation * Vec3::up;
}

void SplineCurve::Evaluate(double percent, SplineSample& out) const {
    const double p = std::clamp(percent, 0.0, 1.0);
    FillSample(ParameterAtPercent(p), p, out);
}

Vector3 SplineCurve::EvaluatePosition(double percent) const {
    return FrameAt(ParameterAtPercent(percent)).position;
}

void SplineCurve::Project(const Vector3& point, SplineSample& out) const {
    if (sampleCount() < 2) {
        FillSample(0.0, 0.0, out);
        return;
    }
    // Coarse: the nearest chord of the table (the first of equals). The nearest box of the nearest
    // group is scanned first, so the others are measured against a near chord already.
    NearestChord nearest;
    const BoxGroup& group = groups_[Nearest(groups_, 0, groups_.size(), point)];
    const size_t firstBox = Nearest(boxes_, group.firstBox, group.endBox, point);
    ScanChords(boxes_[firstBox].firstChord, boxes_[firstBox].endChord, point, nearest);
    FillProjection(ClosestParameter(point, firstBox, nearest), out);
}

void SplineCurve::Project(const Vector3& point, double nearPercent, SplineSample& out) const {
    if (sampleCount() < 2) {
        FillSample(0.0, 0.0, out);
        return;
    }
    FillProjection(ClosestParameterNear(point, nearPercent), out);
}

double SplineCurve::ProjectPercent(const Vector3& point, double nearPercent) const {
    return sampleCount() < 2 ? 0.0 : PercentAtParameter(ClosestParameterNear(point, nearPercent));
}

double SplineCurve::ClosestParameterNear(const Vector3& point, double nearPercent) const {
    // The chord at the percent and its neighbours, forward more than back: a follower moves on.
    const int chord = ChordAtDistance(std::clamp(nearPercent, 0.0, 1.0) * length());
    NearestChord nearest;
    ScanChords(std::max(0, chord - 1), std::min(sampleCount() - 1, chord + 3), point, nearest);
    return ClosestParameter(point, boxes_.size(), nearest);
}

void SplineCurve::FillProjection(double u, SplineSample& out) const {
    const Frame f = FrameAt(u);
    FillSample(u, f, PercentAtParameter(u, &f), out);
}

int SplineCurve::ChordAtDistance(double distance) const {
    const auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), distance);
    return std::clamp(static_cast<int>(it - cumulative_.begin()) - 1, 0, sampleCount() - 2);
}

double SplineCurve::ClosestParameter(const Vector3& point, size_t scannedBox, NearestChord& nearest) const {
    // A box farther than the best chord so far holds no nearer one. The answer is the nearest chord
    // whatever was scanned first: the scan order only decides how many boxes are opened.
    for (const BoxGroup& group : groups_) {
        if (group.DistanceSquared(point) > nearest.distance) continue;
        for (int b = group.firstBox; b < group.endBox; ++b) {
            const ChordBox& box = boxes_[static_cast<size_t>(b)];
            if (static_cast<size_t>(b) != scannedBox && box.DistanceSquared(point) <= nearest.distance)
                ScanChords(box.firstChord, box.endChord, point, nearest);
        }
    }
    const int bestChord = nearest.chord;
    const float bestFraction = nearest.fraction;
    double u = (bestChord + static_cast<double>(bestFraction)) / rate_;

    // Fine: Newton on d/du |C(u) - p|^2 = 0 within the chord and its neighbours. A linear curve is its
    // chords, so it is already exact.
    if (type_ == SplineType::CatmullRom) {
        double lo = (bestChord - 1.0) / rate_, hi = (bestChord + 2.0) / rate_;
        if (!closed_) {
            lo = std::max(lo, 0.0);
            hi = std::min<double>(hi, segments_);
        }
        // Newton settles within a step or two from the chord's guess. Where the distance is not convex
        // in u (well off a tight bend) it may not settle; then the closest point it visited stands.
        // Distances are compared in double: beside the road the squared distance is mostly its
        // sideways part, and float would not see the along-road differences.
        auto distanceTo = [&](const Vector3& position) {
            const glm::dvec3 offset(position - point);
            return glm::dot(offset, offset);
        };
        double bestU = u;
        double bestCurveDistance = std::numeric_limits<double>::max();
        bool settled = false;
        for (int step = 0; step < kRefineSteps && !settled; ++step) {
            const Frame f = FrameAt(u);
            const double distance = distanceTo(f.position);
            if (distance < bestCurveDistance) {
                bestCurveDistance = distance;
                bestU = u;
            }
            const Vector3 offset = f.position - point;
            const double slope = glm::dot(offset, f.velocity);
            const double curvature = glm::dot(f.velocity, f.velocity) + glm::dot(offset, f.acceleration);
            if (curvature <= 0) break;
            const double next = std::clamp(u - slope / curvature, lo, hi);
            settled = std::abs(next - u) * glm::length(f.velocity) < kSettledStep;
            u = next;
        }
        if (!settled && distanceTo(FrameAt(u).position) > bestCurveDistance) u = bestU;
    }
    return u;
}

void SplineCurve::ScanChords(int firstChord, int endChord, const Vector3& point,
                             NearestChord& nearest) const {
    for (int j = firstChord; j < endChord; ++j) {
        const Vector3& s0 = samples_[static_cast<size_t>(j)];
        const Vector3 chord = samples_[static_cast<size_t>(j) + 1] - s0;
        const float chordLength2 = glm::dot(chord, chord);
        const float f =
            chordLength2 > 0 ? std::clamp(glm::dot(point - s0, chord) / chordLength2, 0.0f, 1.0f) : 0.0f;
        const Vector3 offset = point - (s0 + chord * f);
        const float distance = glm::dot(offset, offset);
        // Chords are not scanned in order, so an equal distance goes to the earlier chord.
        if (distance < nearest.distance || (distance == nearest.distance && j < nearest.chord)) {
            nearest.distance = distance;
            nearest.chord = j;
            nearest.fraction = f;
        }
    }
}

double SplineCurve::CalculateLength(double fromPercent, double toPercent) const {
    return std::abs(std::clamp(toPercent, 0.0, 1.0) - std::clamp(fromPercent, 0.0, 1.0)) * length();
}

double SplineCurve::Travel(double fromPercent, double distance, SplineDirection direction) const {
    const double from = std::clamp(fromPercent, 0.0, 1.0);
    const double total = length();
    if (total <= 0) return from;
    double d = from * total + (direction == SplineDirection::Forward ? distance : -distance);
    if (!closed_) return std::clamp(d / total, 0.0, 1.0);
    d = std::fmod(d, total);
    if (d < 0) d += total;
    return d >= total ? 0.0 : d / total;
}

double SplineCurve::SamplePercent(int index) const {
    const double total = length();
    return total > 0 ? cumulative_.at(static_cast<size_t>(index)) / total : 0.0;
}

}  // namespace rt
