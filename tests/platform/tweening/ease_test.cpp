/*
 * Checks each listed easing curve at its two ends, at inner points worked out by hand, and outside
 * 0 to 1, where the input is clamped.
 */
#include <gtest/gtest.h>

#include "platform/tweening.h"

namespace {

TEST(EaseTest, CurvesStartAtZeroEndAtOneAndPassKnownValues) {
    struct Case {
        rt::Ease ease;
        const char* name;
        float t;
        float expected;
    };
    // OutQuad at 0.25 is 1 - 0.75^2 = 0.4375. InOutCubic is 4t^3 in the first half, so 0.25 gives
    // 0.0625, and its mirror image in the second, so 0.75 gives 0.9375.
    const Case cases[] = {
        {rt::Ease::Linear, "Linear", 0.25f, 0.25f},
        {rt::Ease::Linear, "Linear", 0.5f, 0.5f},
        {rt::Ease::OutQuad, "OutQuad", 0.25f, 0.4375f},
        {rt::Ease::OutQuad, "OutQuad", 0.5f, 0.75f},
        {rt::Ease::InCubic, "InCubic", 0.5f, 0.125f},
        {rt::Ease::OutCubic, "OutCubic", 0.5f, 0.875f},
        {rt::Ease::InOutCubic, "InOutCubic", 0.25f, 0.0625f},
        {rt::Ease::InOutCubic, "InOutCubic", 0.5f, 0.5f},
        {rt::Ease::InOutCubic, "InOutCubic", 0.75f, 0.9375f},
        {rt::Ease::OutBack, "OutBack", 0.5f, 1.0876975f},  // overshoots past the end before settling
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared exactly, so rounding inside a curve's formula must not leak into its ends.
        EXPECT_EQ(rt::EaseValue(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(rt::EaseValue(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(rt::EaseValue(c.ease, c.t), c.expected, 1e-6f) << "at " << c.t;
        EXPECT_EQ(rt::EaseValue(c.ease, -1.0f), 0.0f) << "clamped";
        EXPECT_EQ(rt::EaseValue(c.ease, 2.0f), 1.0f) << "clamped";
    }
    EXPECT_EQ(rt::Ease::Default, rt::Ease::OutQuad);
}

}  // namespace
