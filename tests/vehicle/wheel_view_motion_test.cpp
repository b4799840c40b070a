/*
 * Checks the arithmetic that turns a body's motion into wheel angles: roll from travel, heading
 * change from two directions, steer from heading change and distance, then the easing of the shown
 * steer and the wrapping of angles. The functions are called directly with plain numbers, so no
 * scene or physics step is needed.
 */
#include "vehicle/wheel_view_motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

namespace Game {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

TEST(WheelViewMotionTest, RollIsForwardTravelOverRadius) {
    struct Case {
        const char* name;
        rt::Vector3 travel;
        rt::Vector3 forward;
        float radius;
        float angle;  // rad
    };
    // The angle is the travel's dot product with the forward direction, over the radius. For the
    // turned body, (1, 0, 1) along (0.707, 0, 0.707) gives 1.414 m, so 1.414 rad at radius 1. A
    // zero radius must give 0 rather than divide.
    const Case cases[] = {
        {"one radius forward", {0, 0, 0.5f}, {0, 0, 1}, 0.5f, 1},
        {"backwards rolls back", {0, 0, -1}, {0, 0, 1}, 0.5f, -2},
        {"sideways slide does not roll", {3, 0, 0}, {0, 0, 1}, 0.5f, 0},
        {"only the part along a turned body", {1, 0, 1}, {std::sqrt(0.5f), 0, std::sqrt(0.5f)}, 1,
         std::sqrt(2.0f)},
        {"no radius, no roll", {0, 0, 1}, {0, 0, 1}, 0, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_NEAR(WheelViewMotion::RollAngle(test.travel, test.forward, test.radius), test.angle, 1e-5f);
    }
}

TEST(WheelViewMotionTest, HeadingChangeIsSignedAndFlat) {
    struct Case {
        const char* name;
        rt::Vector3 from, to;
        float turn;  // rad
    };
    // Headings are compared in the xz plane, positive from +z towards +x. Across the back, the raw
    // angles go from about -3.04 to 3.04, a difference of 6.08; the expected turn is the short
    // way, about -0.2.
    const Case cases[] = {
        {"quarter turn towards +x", {0, 0, 1}, {1, 0, 0}, kPi / 2},
        {"quarter turn towards -x", {0, 0, 1}, {-1, 0, 0}, -kPi / 2},
        {"across the back, the short way", {-0.1f, 0, -1}, {0.1f, 0, -1}, -2 * std::atan(0.1f)},
        {"pitch is ignored", {0, 0.5f, 1}, {0, -0.5f, 1}, 0},
        {"straight up has no heading", {0, 1, 0}, {1, 0, 0}, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_NEAR(WheelViewMotion::HeadingChange(test.from, test.to), test.turn, 1e-5f);
    }
}

TEST(WheelViewMotionTest, SteerMatchesTheTurnsCurvature) {
    struct Case {
        const char* name;
        float turn, distance, wheelbase;
        std::optional<float> angle;  // rad
    };
    // A 6 m wheelbase on a 20 m radius: tan(angle) = 6 / 20.
    const float gentle = std::atan(6.0f / 20.0f);
    // tan(angle) is wheelbase * turn / distance: 6 * 0.1 / 2 = 0.3, and a negative distance flips
    // the sign. The tight turn would need atan(6), about 1.41 rad, so it is held at the limit. Too
    // little travel yields no angle, which differs from a steer of 0.
    const Case cases[] = {
        {"right on a 20 m circle", 0.1f, 2, 6, gentle},
        {"left on a 20 m circle", -0.1f, 2, 6, -gentle},
        {"reversing through the same turn", 0.1f, -2, 6, -gentle},
        {"straight", 0, 2, 6, 0.0f},
        {"tight turn held at the stop", 1, 1, 6, WheelViewMotion::kMaxSteerAngle},
        {"tight turn the other way", -1, 1, 6, -WheelViewMotion::kMaxSteerAngle},
        {"standing still cannot tell", 0.1f, 1e-4f, 6, std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto angle = WheelViewMotion::SteerAngle(test.turn, test.distance, test.wheelbase);
        // Must stop the test on a mismatch, since the expected optional is dereferenced below.
        ASSERT_EQ(angle.has_value(), test.angle.has_value());
        if (angle) {
            EXPECT_NEAR(*angle, *test.angle, 1e-5f);
        }
    }
}

TEST(WheelViewMotionTest, ShownSteerEasesTowardsTheWantedAngle) {
    float steer = 0;
    steer = WheelViewMotion::FollowSteer(steer, 0.4f, 0.05f);
    EXPECT_NEAR(steer, 0.2f, 1e-6f);  // half way at 10/s over 0.05 s
    // Each step closes 10/60 of what remains, so after 60 steps the 0.2 left shrinks by (5/6)^60
    // to a few millionths.
    for (int i = 0; i < 60; ++i) steer = WheelViewMotion::FollowSteer(steer, 0.4f, 1.0f / 60);
    EXPECT_NEAR(steer, 0.4f, 1e-3f);
    EXPECT_FLOAT_EQ(WheelViewMotion::FollowSteer(0.1f, 0.4f, 1), 0.4f);  // a long frame never overshoots
}

TEST(WheelViewMotionTest, WrapKeepsAnglesInOneTurn) {
    const float angles[] = {0, 3, -3, 7, -7, 100, -100};
    for (float angle : angles) {
        SCOPED_TRACE(angle);
        const float wrapped = WheelViewMotion::WrapAngle(angle);
        EXPECT_GE(wrapped, -kPi);
        // The range is half open: -pi is allowed, pi is not.
        EXPECT_LT(wrapped, kPi);
        // Wrapping may only remove whole turns: 100 less 16 turns is about -0.53.
        EXPECT_NEAR(std::remainder(wrapped - angle, 2 * kPi), 0, 1e-4f);
    }
}

}  // namespace
}  // namespace Game
