/*
 * Checks that a cubic Bezier path returns its end points exactly and moves evenly by length,
 * setting a finely divided length table against one with a single step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tweening.h"

namespace {

TEST(CubicBezierTest, EndPointsAreExactAndTheMiddleIsInBetweenIn3D) {
    // Values such as 0.3 and -1.7 have no exact binary form, so an end point recomputed with
    // rounding could fail EXPECT_EQ.
    const rt::Vector3 start{0.3f, -1.7f, 2.1f};
    const rt::Vector3 end{7.9f, 3.3f, -4.6f};
    rt::CubicBezier path(start, {0, 10, 0}, {10, 10, 5}, end);
    EXPECT_EQ(path.PointAtFraction(0), start);
    EXPECT_EQ(path.PointAtFraction(1), end);
    EXPECT_EQ(path.PointAtParameter(0), start);
    EXPECT_EQ(path.PointAtParameter(1), end);
    rt::Vector3 middle = path.PointAtFraction(0.5f);
    EXPECT_GT(middle.y, std::max(start.y, end.y)) << "pulled up by the controls";
    EXPECT_GT(path.length(), glm::length(end - start));
}

TEST(CubicBezierTest, TheLengthTableGivesAnEvenSpeed) {
    // x = 10 u^3: by parameter the point crawls, then races; by length it should move evenly.
    const rt::Vector3 origin{0, 0, 0};
    const rt::Vector3 end{10, 0, 0};
    rt::CubicBezier even(origin, origin, origin, end, 10);
    // A single step maps length straight to parameter: at f = 0.5 this path gives 10 * 0.125 =
    // 1.25, the even one about 5.
    rt::CubicBezier coarse(origin, origin, origin, end, 1);
    EXPECT_NEAR(even.length(), 10.0f, 1e-4f);
    for (int step = 1; step < 10; ++step) {
        const float f = static_cast<float>(step) / 10;
        SCOPED_TRACE(f);
        EXPECT_NEAR(even.PointAtFraction(f).x, 10 * f, 0.2f);
        EXPECT_NEAR(coarse.PointAtFraction(f).x, 10 * f * f * f, 1e-4f) << "one step corrects nothing";
    }
}

}  // namespace
