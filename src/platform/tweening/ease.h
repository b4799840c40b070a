#pragma once

namespace rt {

// Easing curves: map a tween's linear progress in 0..1 to the fraction of the way covered. Every curve
// starts at 0 and ends at 1; OutBack overshoots (about 10 % past the end) before settling.
enum class Ease {
    Linear,
    OutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    OutBack,  // overshoot 1.70158
    // What a tween uses unless told otherwise, as common tween libraries default.
    Default = OutQuad,
};

// `t` is clamped to 0..1.
float EaseValue(Ease ease, float t);

}  // namespace rt
