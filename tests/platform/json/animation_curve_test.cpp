/*
 * Checks curve evaluation against a table of times and values, and that keys are kept in order of
 * time. The table covers a smooth curve, a straight line, a single key and no keys, each also
 * outside its range where it has one.
 */
#include "platform/json/animation_curve.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using rt::AnimationCurve;
using rt::Keyframe;

TEST(AnimationCurve, EvaluatesByTable) {
    // (0, 1) leaving at slope 1 to (2, 3) arriving at slope -1; values between worked out by hand from
    // the Hermite basis.
    const AnimationCurve hermite({Keyframe{2, 3, -1, 0}, Keyframe{0, 1, 0, 1}});  // given out of order
    const AnimationCurve linear = AnimationCurve::Linear(1, 10, 3, 20);
    const AnimationCurve flat = AnimationCurve::Constant(4);
    const AnimationCurve none;
    struct Case {
        const char* name;
        const AnimationCurve& curve;
        float time;
        float value;
    };
    // At time 1 the smooth curve is halfway through a span of 2, so its slopes count double, as 2
    // and -2: 0.5 * 1 + 0.125 * 2 + 0.5 * 3 - 0.125 * -2 = 2.5. The line's quarter point is 10 +
    // 0.25 * 10 = 12.5.
    const Case cases[] = {
        {"hermite, before the first key holds it", hermite, -5, 1},
        {"hermite, at the first key", hermite, 0, 1},
        {"hermite, midpoint", hermite, 1, 2.5f},
        {"hermite, a quarter in", hermite, 0.5f, 1.6875f},
        {"hermite, at the last key", hermite, 2, 3},
        {"hermite, after the last key holds it", hermite, 9, 3},
        {"linear, before", linear, 0, 10},
        {"linear, start", linear, 1, 10},
        {"linear, a quarter", linear, 1.5f, 12.5f},
        {"linear, middle", linear, 2, 15},
        {"linear, after", linear, 4, 20},
        {"one key, anywhere", flat, -3, 4},
        {"one key, later", flat, 30, 4},
        {"no keys", none, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.value, 1e-5f);
    }
}

TEST(AnimationCurve, KeepsKeysSortedByTime) {
    AnimationCurve curve;
    // The middle time comes last, so neither keeping nor reversing the given order would pass.
    curve.SetKeys({Keyframe{3, 0, 0, 0}, Keyframe{1, 0, 0, 0}, Keyframe{2, 0, 0, 0}});
    std::vector<float> times;
    for (const Keyframe& key : curve.keys()) times.push_back(key.time);
    EXPECT_EQ(times, (std::vector<float>{1, 2, 3}));
}

}  // namespace
