#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/splines.h"
#include "spline_test_support.h"

namespace {

using rt::SplineCurve;
using rt::SplineDirection;
using rt::SplineSample;
using rt::SplineType;
using rt::Vector3;
using test::CurvePointsAt;
using test::Near;

// Builds a curve from bare positions. Tests that need their own up vectors or sizes call Build
// directly.
SplineCurve Curve(const std::vector<Vector3>& positions, SplineType type = SplineType::CatmullRom,
                  bool closed = false, int samplesPerSegment = 10) {
    SplineCurve curve;
    curve.Build(CurvePointsAt(positions), type, closed, samplesPerSegment);
    return curve;
}

// Unevenly spaced points: short and long segments, one sharp bend.
const std::vector<Vector3> kUneven{{0, 0, 0}, {1, 0, 2}, {8, 0, 3}, {9, 1, 12}};

TEST(SplineCurveTest, EvaluateHitsTheEndPointsExactly) {
    struct Case {
        std::string name;
        SplineType type;
        bool closed;
        Vector3 atOne;
    } cases[] = {
        {"catmull-rom", SplineType::CatmullRom, false, kUneven.back()},
        {"linear", SplineType::Linear, false, kUneven.back()},
        {"closed catmull-rom", SplineType::CatmullRom, true, kUneven.front()},
        {"closed linear", SplineType::Linear, true, kUneven.front()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplineCurve curve = Curve(kUneven, c.type, c.closed);
        SplineSample sample;
        curve.Evaluate(0, sample);
        // Compared exactly, not with Near: the ends must be the given points themselves, with no
        // rounding from interpolation.
        EXPECT_EQ(sample.position, kUneven.front());
        EXPECT_EQ(sample.percent, 0.0);
        // On a closed curve percent 1 returns to the first point, yet the reported percent stays 1
        // and is not wrapped to 0.
        curve.Evaluate(1, sample);
        EXPECT_EQ(sample.position, c.atOne);
        EXPECT_EQ(sample.percent, 1.0);
        EXPECT_EQ(curve.EvaluatePosition(1), c.atOne);
        curve.Evaluate(-0.5, sample);
        EXPECT_EQ(sample.position, kUneven.front()) << "percent is clamped";
        // The comma operator fills sample first and then yields its position, so both ways of
        // evaluating are compared at 0.37, bit for bit.
        EXPECT_EQ(curve.EvaluatePosition(0.37), (curve.Evaluate(0.37, sample), sample.position));
    }
}

TEST(SplineCurveTest, EqualPercentStepsAreEqualDistances) {
    // Linear: segments of 1, 9 and 4 m, so percent k / 14 lands on whole metres, corners included.
    SplineCurve polyline = Curve({{0, 0, 0}, {1, 0, 0}, {1, 0, 9}, {5, 0, 9}}, SplineType::Linear);
    EXPECT_DOUBLE_EQ(polyline.length(), 14.0);
    // The corners lie at 1 m and 10 m. 12/14 is 2 m into the last segment, which starts at x = 1,
    // hence x = 3.
    EXPECT_TRUE(Near(polyline.EvaluatePosition(1.0 / 14), {1, 0, 0}));
    EXPECT_TRUE(Near(polyline.EvaluatePosition(10.0 / 14), {1, 0, 9}));
    EXPECT_TRUE(Near(polyline.EvaluatePosition(12.0 / 14), {3, 0, 9}));

    // Catmull-Rom through uneven points moves at very uneven speed in its own parameter; by percent
    // the steps must still be even.
    struct Case {
        std::string name;
        std::vector<Vector3> points;
    } cases[] = {
        {"straight, uneven spacing", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {10, 0, 0}}},
        {"curved, uneven spacing", kUneven},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplineCurve curve = Curve(c.points);
        const int steps = 40;
        // Steps are measured as straight chords, which come out slightly shorter than the arc on a
        // bend; the 1% tolerance leaves room for that.
        const double expected = curve.length() / steps;
        for (int i = 0; i < steps; ++i) {
            const double step = glm::length(curve.EvaluatePosition(double(i + 1) / steps) -
                                            curve.EvaluatePosition(double(i) / steps));
            EXPECT_NEAR(step, expected, expected * 0.01) << "step " << i;
        }
    }
    // A quarter of 10 m is x = 2.5, inside the third segment. Sharing percent evenly among the
    // three segments would put 0.25 in the first one instead, between 0 and 1 m.
    SplineCurve line = Curve(cases[0].points);
    EXPECT_NEAR(line.length(), 10.0, 1e-4);
    EXPECT_NEAR(line.EvaluatePosition(0.25).x, 2.5, 1e-3);
}

TEST(SplineCurveTest, ProjectFindsTheClosestPointAndClampsBeyondTheEnds) {
    // A straight road along z through unevenly spaced points, 10 m long.
    SplineCurve road = Curve({{0, 0, 0}, {0, 0, 4}, {0, 0, 10}});
    // Only z decides the answer on this road: the point {2, 1, 7} drops onto z = 7, which is 0.7
    // of 10 m. The control point at 4 m must give 0.4, although it is the middle one of three.
    struct Case {
        std::string name;
        Vector3 point;
        double percent;
        Vector3 position;
    } cases[] = {
        {"on the spline", {0, 0, 3}, 0.3, {0, 0, 3}},       {"beside it", {2, 1, 7}, 0.7, {0, 0, 7}},
        {"on a control point", {-3, 0, 4}, 0.4, {0, 0, 4}}, {"beyond the start", {1, 0, -5}, 0.0, {0, 0, 0}},
        {"beyond the end", {-1, 0, 14}, 1.0, {0, 0, 10}},
    };
    SplineSample sample;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        road.Project(c.point, sample);
        EXPECT_NEAR(sample.percent, c.percent, 1e-5);
        EXPECT_TRUE(Near(sample.position, c.position));
        EXPECT_TRUE(Near(sample.forward, {0, 0, 1}));
    }
    // The loop above allows 1e-5 of error; beyond the ends the percent must be exact, so that
    // callers can compare it with 0 and 1.
    road.Project({1, 0, -5}, sample);
    EXPECT_EQ(sample.percent, 0.0) << "exactly 0 before the start";
    road.Project({-1, 0, 14}, sample);
    EXPECT_EQ(sample.percent, 1.0) << "exactly 1 past the end";
}

TEST(SplineCurveTest, ProjectOfAPointBesideACurveReturnsThatPercent) {
    // Stepping sideways from a point of the curve (along its right) projects back onto that point, so
    // projection and evaluation agree on percent.
    for (SplineType type : {SplineType::CatmullRom, SplineType::Linear}) {
        SplineCurve curve = Curve(kUneven, type);
        SplineSample on, projected;
        // On the polyline 0.5 lies 9.21 m along its 18.42 m, about 0.1 m before the corner at 9.31
        // m. The step to the right falls on the outer side of that corner, so it still projects
        // back onto the same point. A larger offset or other percents could land nearer to another
        // stretch.
        for (double percent : {0.05, 0.2, 0.33, 0.5, 0.71, 0.9}) {
            SCOPED_TRACE(percent);
            curve.Evaluate(percent, on);
            curve.Project(on.position + on.right * 0.4f, projected);
            EXPECT_NEAR(projected.percent, percent, 1e-5);
            EXPECT_TRUE(Near(projected.position, on.position));
        }
    }
}

TEST(SplineCurveTest, ProjectOntoALongCurveThatDoublesBackFindsTheNearestStretch) {
    // Routes of hundreds of chords whose stretches run side by side 12 m apart, so the nearest chord
    // is often far along the curve from chords nearly as near: a serpentine, and a closed loop whose
    // closing segment passes the middle.
    std::vector<Vector3> serpentine;
    for (int lap = 0; lap < 6; ++lap) {
        for (int i = 0; i <= 8; ++i) {
            // Even laps run from z = 0 to 80 and odd laps back from 80 to 0, so each lap starts at
            // the z where the previous one ended.
            const float along = 10.0f * (lap % 2 == 0 ? i : 8 - i);
            serpentine.push_back({12.0f * lap + 2.0f * std::sin(0.9f * i), 0.5f * lap, along});
        }
    }
    const std::vector<Vector3> loop{{0, 0, 0}, {40, 0, 0}, {40, 0, 40}, {20, 0, 14}, {0, 0, 40}};
    const struct {
        const char* name;
        const std::vector<Vector3>& points;
        bool closed;
    } cases[] = {{"serpentine", serpentine, false}, {"closed loop", loop, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SplineCurve curve = Curve(c.points, SplineType::CatmullRom, c.closed, 10);
        // Makes sure there are enough samples for the search to have something to choose between.
        ASSERT_GT(curve.sampleCount(), 50);
        // The curve densely sampled, every ~0.1 m.
        const int dense = static_cast<int>(curve.length() / 0.1);
        std::vector<Vector3> along(static_cast<size_t>(dense) + 1);
        for (int i = 0; i <= dense; ++i)
            along[static_cast<size_t>(i)] = curve.EvaluatePosition(double(i) / dense);
        SplineSample sample, fromNear;
        // The grid reaches beyond the routes on each side, and its steps do not divide the 12 m
        // lap spacing, so points fall at varied distances between laps.
        for (float x = -8; x <= 72; x += 3.7f) {
            for (float z = -8; z <= 88; z += 4.3f) {
                const Vector3 point{x, 1.5f, z};
                float nearest = std::numeric_limits<float>::max();
                for (const Vector3& p : along) nearest = std::min(nearest, glm::length(p - point));
                curve.Project(point, sample);
                // One-sided on purpose: the projection may come closer than the nearest of the
                // spaced samples, but it may not be farther away.
                ASSERT_LE(glm::length(sample.position - point), nearest + 1e-3f)
                    << "from (" << x << ", " << z << ") projected to percent " << sample.percent;
                // A search started anywhere, even on a stretch beside the nearest one, ends there too.
                for (double start : {0.0, 0.37, 1.0, sample.percent + 0.05, sample.percent - 0.02}) {
                    curve.Project(point, start, fromNear);
                    // Exact equality means the start may change how the search runs but not its
                    // answer, not even by a rounding difference.
                    ASSERT_EQ(fromNear.percent, sample.percent) << "started at " << start;
                    ASSERT_EQ(fromNear.position, sample.position) << "started at " << start;
                    ASSERT_EQ(curve.ProjectPercent(point, start), sample.percent) << "started at " << start;
                }
            }
        }
    }
}

TEST(SplineCurveTest, TheFrameFollowsTheTangentAndThePointsUp) {
    SplineSample sample;
    // Straight along +x: forward +x, up world up, right = up x forward = -z.
    SplineCurve straight = Curve({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}});
    straight.Evaluate(0.5, sample);
    EXPECT_TRUE(Near(sample.forward, {1, 0, 0}));
    EXPECT_TRUE(Near(sample.up, {0, 1, 0}));
    EXPECT_TRUE(Near(sample.right, {0, 0, -1}));
    EXPECT_TRUE(Near(sample.rotation * rt::Vec3::forward, {1, 0, 0}));

    // A quarter turn from +z to +x: forward is the tangent everywhere, and the frame is square.
    SplineCurve bend = Curve({{0, 0, 0}, {0, 0, 10}, {10, 0, 20}});
    for (double percent : {0.0, 0.3, 0.6, 1.0}) {
        SCOPED_TRACE(percent);
        bend.Evaluate(percent, sample);
        const double h = 1e-3;
        // A central difference estimates the tangent. At 0 and 1 the clamping makes it one-sided,
        // since the curve has nothing beyond its ends.
        const Vector3 chord = bend.EvaluatePosition(std::min(1.0, percent + h)) -
                              bend.EvaluatePosition(std::max(0.0, percent - h));
        EXPECT_TRUE(Near(sample.forward, glm::normalize(chord), 2e-3f));
        EXPECT_TRUE(Near(sample.rotation * rt::Vec3::forward, sample.forward));
        EXPECT_TRUE(Near(sample.rotation * rt::Vec3::right, sample.right));
        // The operand order matters: forward x up would give the opposite side.
        EXPECT_TRUE(Near(glm::cross(sample.up, sample.forward), sample.right));
        EXPECT_NEAR(sample.up.y, 1.0f, 1e-4f) << "a flat road keeps world up";
    }
    bend.Evaluate(1, sample);
    EXPECT_TRUE(Near(sample.forward, glm::normalize(Vector3{1, 0, 1}))) << "leaves along the last chord";

    // Banked points: up is interpolated between them and squared against forward.
    const Vector3 tilted = glm::normalize(Vector3{1, 1, 0});
    SplineCurve banked;
    // The road runs along +z and neither up has a z part, so squaring against forward leaves them
    // unchanged and the expected values are exact. Size goes from 1 to 3, giving 2 halfway.
    banked.Build(std::vector<rt::CurvePoint>{{{0, 0, 0}, rt::Vec3::up, 1}, {{0, 0, 10}, tilted, 3}},
                 SplineType::CatmullRom, false, 10);
    banked.Evaluate(1, sample);
    EXPECT_TRUE(Near(sample.up, tilted));
    EXPECT_FLOAT_EQ(sample.size, 3);
    banked.Evaluate(0.5, sample);
    EXPECT_TRUE(Near(sample.up, glm::normalize(rt::Vec3::up + tilted))) << "halfway between the two ups";
    EXPECT_FLOAT_EQ(sample.size, 2);
}

TEST(SplineCurveTest, TravelMovesByDistance) {
    SplineCurve line = Curve({{0, 0, 0}, {0, 0, 4}, {0, 0, 10}});
    SplineCurve loop = Curve({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, SplineType::Linear, true);
    ASSERT_DOUBLE_EQ(loop.length(), 40.0);
    struct Case {
        std::string name;
        const SplineCurve* curve;
        double from;
        double distance;
        SplineDirection direction;
        double percent;
    } cases[] = {
        {"forward", &line, 0.2, 3, SplineDirection::Forward, 0.5},
        {"backward", &line, 0.5, 4, SplineDirection::Backward, 0.1},
        {"negative distance goes back", &line, 0.5, -1, SplineDirection::Forward, 0.4},
        {"stops at the end", &line, 0.8, 5, SplineDirection::Forward, 1.0},
        {"stops at the start", &line, 0.1, 5, SplineDirection::Backward, 0.0},
        {"wraps past the end of a loop", &loop, 0.9, 8, SplineDirection::Forward, 0.1},
        {"wraps past the start of a loop", &loop, 0.1, 8, SplineDirection::Backward, 0.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double to = c.curve->Travel(c.from, c.distance, c.direction);
        EXPECT_NEAR(to, c.percent, 1e-5);
        // Straight distance equals travelled distance only on the open line, and only when travel
        // was not cut short at an end, so the other cases are left out.
        if (!c.curve->closed() && to > 0 && to < 1) {
            EXPECT_NEAR(glm::length(c.curve->EvaluatePosition(to) - c.curve->EvaluatePosition(c.from)),
                        std::abs(c.distance), 1e-3);
        }
    }
    EXPECT_NEAR(line.CalculateLength(0.2, 0.7), 5.0, 1e-4);
    // Swapping the limits gives the same positive length, not a negative one.
    EXPECT_NEAR(line.CalculateLength(0.7, 0.2), 5.0, 1e-4);
}

TEST(SplineCurveTest, AClosedSplineWrapsThroughItsFirstPoint) {
    const std::vector<Vector3> square{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    SplineCurve open = Curve(square);
    SplineCurve closed = Curve(square, SplineType::CatmullRom, true);
    EXPECT_EQ(closed.segmentCount(), 4);
    EXPECT_GT(closed.length(), open.length() + 9) << "the closing segment adds about 10 m";

    SplineSample start, end;
    closed.Evaluate(0, start);
    closed.Evaluate(1, end);
    EXPECT_TRUE(Near(end.position, start.position));
    EXPECT_TRUE(Near(end.forward, start.forward, 1e-3f)) << "smooth through the seam";

    // A point next to the closing segment projects onto it, near the end of the percent range.
    SplineSample sample;
    // The square has four equal sides, so the closing one covers percent 0.75 to 1. It runs from z
    // = 10 back to 0, and a point at z = 5 meets it near the middle.
    closed.Project({-1, 0, 5}, sample);
    EXPECT_GT(sample.percent, 0.75);
    EXPECT_LT(sample.percent, 1.0);
    EXPECT_NEAR(sample.position.z, 5, 0.1);
    // Just past the seam the percent starts again from 0.
    closed.Evaluate(0.01, sample);
    // The query point lives in the same sample that receives the result, so Project has to work
    // from the position as it was on entry.
    closed.Project(sample.position, sample);
    EXPECT_NEAR(sample.percent, 0.01, 1e-4);
}

TEST(SplineCurveTest, DegenerateCurvesAnswerWithoutFailing) {
    SplineSample sample;
    SplineCurve empty = Curve({});
    // With no points there is nothing to project onto; the result must still be defined, with the
    // position at the origin.
    empty.Project({1, 2, 3}, sample);
    EXPECT_EQ(sample.position, Vector3(0));
    EXPECT_EQ(empty.length(), 0.0);

    SplineCurve single = Curve({{4, 5, 6}});
    single.Evaluate(0.7, sample);
    EXPECT_EQ(sample.position, Vector3(4, 5, 6));
    // A single point has no length to turn 5 m into a percent, so travel returns its starting
    // percent unchanged.
    EXPECT_EQ(single.Travel(0.3, 5, SplineDirection::Forward), 0.3);

    // Repeated points stall the parameter; the frame must still be a real direction.
    SplineCurve repeated = Curve({{0, 0, 0}, {0, 0, 0}, {0, 0, 5}, {0, 0, 5}, {5, 0, 5}});
    for (double percent : {0.0, 0.5, 1.0}) {
        SCOPED_TRACE(percent);
        repeated.Evaluate(percent, sample);
        EXPECT_FALSE(std::isnan(sample.forward.x) || std::isnan(sample.rotation.w));
        EXPECT_NEAR(glm::length(sample.forward), 1.0f, 1e-4f);
    }
    repeated.Project({0, 0, 2}, sample);
    EXPECT_NEAR(sample.position.z, 2, 1e-3);

    // Points near the float limit give infinite lengths and NaN parameters; the segment lookup must
    // still stay inside the curve instead of indexing with a NaN.
    SplineCurve huge = Curve({{0, 0, 0}, {0, 3e38f, 0}, {0, -3e38f, 10}, {5, 0, 0}});
    // NaN is also passed in as the percent, since it compares false with both limits and can slip
    // through a simple clamp.
    for (double percent : {0.0, 0.5, 1.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(percent);
        huge.Evaluate(percent, sample);
        huge.Project({1, 2, 3}, sample);
        // Both comparisons are false for NaN, so a NaN percent fails here. Project has overwritten
        // the sample by now, so Evaluate is only required to return.
        EXPECT_TRUE(sample.percent >= 0 && sample.percent <= 1) << sample.percent;
    }
}

}  // namespace
