/*
 * Computes each easing curve as a polynomial of the clamped progress.
 */
#include "platform/tweening/ease.h"

#include <algorithm>

namespace rt {

namespace {
constexpr float kBackOvershoot = 1.70158f;
}  // namespace

float EaseValue(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            // The halves meet at t = 0.5: this one tends to 4 * 0.125 = 0.5, and the other gives 1
            // - 1 / 2 = 0.5.
            if (t < 0.5f) return 4 * t * t * t;
            float u = 2 - 2 * t;
            return 1 - u * u * u / 2;
        }
        case Ease::OutBack: {
            float u = t - 1;
            // At t = 0.5, u is -0.5 and the result about 1.088, already past the end.
            return 1 + (kBackOvershoot + 1) * u * u * u + kBackOvershoot * u * u;
        }
    }
    return t;
}

}  // namespace rt
