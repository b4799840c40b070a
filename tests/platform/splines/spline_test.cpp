/*
 * Checks Spline queries in world space (evaluating a percent, projecting a point, measuring length
 * and travelling a distance) while the control points stay in the object's local frame. The tests
 * read a value, change the transform, the points or the shape settings, and read again, so a
 * cached curve that was not rebuilt would give a wrong answer. curveVersion() exposes such a
 * change to code that depends on the curve.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/splines.h"
#include "spline_test_support.h"
#include "support/test_world.h"

namespace {

using rt::Spline;
using rt::SplineSample;
using rt::SplineSpace;
using rt::Vector3;
using test::Near;
using test::PointsAt;

class SplineTest : public test::TestWorld {
protected:
    // The points get no up vector and size 1, and the spline keeps its default type and sample
    // rate.
    Spline* MakeSpline(const std::vector<Vector3>& localPoints) {
        Spline* spline = Spawn("Road")->AddComponent<Spline>();
        spline->SetPoints(PointsAt(localPoints));
        return spline;
    }
};

TEST_F(SplineTest, TheSplineFollowsItsTransform) {
    Spline* spline = MakeSpline({{0, 0, 0}, {0, 0, 4}, {0, 0, 10}});
    rt::Transform* t = spline->transform();
    SplineSample sample;

    spline->Project({3, 0, 5}, sample);  // builds the cache before the move
    EXPECT_TRUE(Near(sample.position, {0, 0, 5}));
    const unsigned before = spline->curveVersion();

    // Turned to face +x and moved: the road now runs from (20, 0, 0) along +x.
    t->SetPositionAndRotation({20, 0, 0}, rt::Euler(0, 90, 0));
    EXPECT_NE(spline->curveVersion(), before);
    EXPECT_TRUE(Near(spline->EvaluatePosition(0), {20, 0, 0}));
    EXPECT_TRUE(Near(spline->EvaluatePosition(1), {30, 0, 0}));
    spline->Evaluate(0.5, sample);
    EXPECT_TRUE(Near(sample.position, {25, 0, 0}));
    EXPECT_TRUE(Near(sample.forward, {1, 0, 0}));
    // The nearest road point is 27 - 20 = 7 m along the 10 m road, so the percent is 0.7.
    spline->Project({27, 0, 3}, sample);
    EXPECT_NEAR(sample.percent, 0.7, 1e-5);
    EXPECT_TRUE(Near(sample.position, {27, 0, 0}));

    // A parent's move reaches the spline too, and scale stretches the length.
    rt::Transform* parent = Spawn("Level")->transform();
    t->SetParent(parent);
    // Scaling the parent also scales the child's offset: the start moves from x = 20 to x = 40,
    // and the length doubles from 10 to 20.
    parent->SetLocalScale({2, 2, 2});
    EXPECT_NEAR(spline->CalculateLength(), 20.0, 1e-4);
    parent->SetPosition({0, 5, 0});
    EXPECT_TRUE(Near(spline->EvaluatePosition(0), {40, 5, 0}));
    // Travel takes world distance: 5 m of the scaled 20 m is a quarter of the road, not half of
    // it.
    EXPECT_NEAR(spline->Travel(0, 5), 0.25, 1e-6);
}

TEST_F(SplineTest, ControlPointsAreReadAndWrittenInEitherFrame) {
    Spline* spline = MakeSpline({{0, 0, 0}, {0, 0, 10}});
    spline->transform()->SetPosition({100, 0, 0});

    EXPECT_TRUE(Near(spline->GetPointPosition(1), {100, 0, 10}));
    EXPECT_TRUE(Near(spline->GetPointPosition(1, SplineSpace::Local), {0, 0, 10}));

    // The world position minus the object's x of 100 is stored as local (0, 0, 20).
    spline->SetPointPosition(1, {100, 0, 20});
    EXPECT_TRUE(Near(spline->GetPoint(1).position, {0, 0, 20}));
    EXPECT_NEAR(spline->CalculateLength(), 20.0, 1e-4) << "the cache is rebuilt after a point moves";
    // The start moves 5 m towards the end, leaving 20 - 5 = 15.
    spline->SetPointPosition(0, {0, 0, 5}, SplineSpace::Local);
    EXPECT_NEAR(spline->CalculateLength(), 15.0, 1e-4);

    rt::SplinePoint point = spline->GetPoint(0);
    point.size = 2;
    spline->SetPoint(0, point);
    SplineSample sample;
    spline->Evaluate(0, sample);
    EXPECT_FLOAT_EQ(sample.size, 2);

    // With two points only the indices 0 and 1 are valid.
    EXPECT_THROW(spline->GetPoint(2), std::out_of_range);
    EXPECT_THROW(spline->SetPointPosition(-1, {}), std::out_of_range);
    EXPECT_THROW(spline->SetSampleRate(0), std::invalid_argument);
}

TEST_F(SplineTest, AnUnsetUpIsWorldUpAndASetOneTurnsWithTheTransform) {
    Spline* spline = Spawn("Road")->AddComponent<Spline>();
    spline->SetPoints({{{0, 0, 0}, std::nullopt, 1}, {{0, 0, 10}, std::nullopt, 1}});
    spline->transform()->SetRotation(rt::Euler(0, 0, 90));  // rolled onto its side about z
    SplineSample sample;
    spline->Evaluate(0.5, sample);
    EXPECT_TRUE(Near(sample.up, {0, 1, 0}));

    // This time the up vector is given, so it counts as local and follows the roll onto the world
    // x axis.
    spline->SetPoints({{{0, 0, 0}, rt::Vec3::up, 1}, {{0, 0, 10}, rt::Vec3::up, 1}});
    spline->Evaluate(0.5, sample);
    EXPECT_TRUE(Near(sample.up, spline->transform()->up()));
    EXPECT_TRUE(Near(sample.rotation * rt::Vec3::up, spline->transform()->up()));
}

TEST_F(SplineTest, ShapeSettingsRebuildTheCurve) {
    Spline* spline = MakeSpline({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
    const double smooth = spline->CalculateLength();
    spline->SetType(rt::SplineType::Linear);
    EXPECT_NEAR(spline->CalculateLength(), 20.0, 1e-4);
    EXPECT_LT(spline->CalculateLength(), smooth) << "a curve through the corner is longer than its chords";
    spline->SetClosed(true);
    // Closing adds the straight way back from (10, 0, 10) to the origin, about 14.14 m.
    EXPECT_NEAR(spline->CalculateLength(), 20.0 + 10.0 * std::sqrt(2.0), 1e-4);
    spline->SetType(rt::SplineType::CatmullRom);
    spline->SetSampleRate(3);
    // Three points on a closed curve make three segments; 3 samples each plus the end give 10,
    // indexed 0 to 9.
    EXPECT_EQ(spline->sampleCount(), 3 * 3 + 1);
    EXPECT_EQ(spline->SamplePercent(0), 0.0);
    EXPECT_EQ(spline->SamplePercent(9), 1.0);
}

}  // namespace
