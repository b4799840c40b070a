// Spline queries run every physics step for the bus and every traffic car: once a spline's cache is
// built they must not touch the heap. This executable counts allocations through a
// replaced global operator new.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/splines.h"
#include "support/counting_new.h"

namespace {

class SplineAllocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so spline is not used while
        // still null.
        if (!test::kCountingAllocations) GTEST_SKIP() << "allocation counting is off in sanitizer builds";
        // Proves that the counter reacts to new; a dead counter would make every zero-allocation
        // check below pass.
        ASSERT_TRUE(test::AllocationCountSeesNew());
        engine = std::make_unique<rt::Engine>();
        rt::Scene* scene = engine->CreateScene("Test");
        spline = scene->CreateGameObject("Road")->AddComponent<rt::Spline>();
        // A winding road of 30 points.
        std::vector<rt::SplinePoint> points;
        for (int i = 0; i < 30; ++i) {
            points.push_back({{10.0f * i, 0, 6.0f * std::sin(0.7f * i)}, std::nullopt, 1.0f});
        }
        spline->SetPoints(std::move(points));
        spline->Project({0, 0, 0}, sample);  // builds the cache
    }

    std::unique_ptr<rt::Engine> engine;
    rt::Spline* spline = nullptr;
    rt::SplineSample sample;
};

TEST_F(SplineAllocationTest, QueriesOnABuiltSplineAllocateNothing) {
    // Summing the results keeps the queries in use, so the optimizer has no grounds to drop them.
    double sink = 0;
    const std::uint64_t before = test::AllocationCount();
    for (int i = 0; i < 200; ++i) {
        const double percent = i / 200.0;
        // The query points run beside the road from x = 0 to 298.5, a little past its last point
        // at x = 290.
        spline->Project({1.5f * i, 2, 3.0f * std::cos(0.1f * i)}, sample);
        sink += sample.percent;
        spline->Evaluate(percent, sample);
        sink += spline->EvaluatePosition(percent).x;
        sink += spline->Travel(percent, 12.5, rt::SplineDirection::Backward);
        sink += spline->CalculateLength(percent, 1);
    }
    EXPECT_EQ(test::AllocationCount() - before, 0u);
    EXPECT_GT(sink, 0);
}

TEST_F(SplineAllocationTest, MovingTheSplineRebuildsItsCacheInPlace) {
    const std::uint64_t before = test::AllocationCount();
    for (int i = 0; i < 20; ++i) {
        spline->transform()->SetPosition({0, 0, static_cast<float>(i)});
        // Projecting after each move forces the rebuild inside the counted range. The road starts
        // at z = 0, so after the last move, i = 19, its start must lie at z = 19.
        spline->Project({100, 0, 0}, sample);
    }
    EXPECT_EQ(test::AllocationCount() - before, 0u);
    EXPECT_NEAR(spline->EvaluatePosition(0).z, 19.0f, 1e-4f) << "the cache did follow the moves";
}

TEST_F(SplineAllocationTest, EatingUpThePathRebuildsTheMeshInPlace) {
    rt::SplineMesh* path = spline->gameObject()->AddComponent<rt::SplineMesh>();
    path->SetSpline(spline);
    // Component creation and the first full mesh come before the baseline count, so only the
    // reclipping is measured. The clip then goes from 0.01 to 0.99, and even the first step must
    // drop vertices.
    const int fullVertices = path->mesh().vertexCount();
    const std::uint64_t before = test::AllocationCount();
    for (int i = 1; i < 100; ++i) {
        path->SetClipFrom(i / 100.0);
        // This check runs inside the counted range, so it must not allocate either when it passes.
        EXPECT_LT(path->mesh().vertexCount(), fullVertices);
    }
    EXPECT_EQ(test::AllocationCount() - before, 0u);
}

}  // namespace
