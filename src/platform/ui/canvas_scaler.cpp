/*
 * Turns a canvas's pixel size into a scale factor, and counts changes to its settings so that a
 * stored layout can be recognised as stale.
 */
#include "platform/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace rt {

void CanvasScaler::SetReferenceResolution(const Vector2& value) {
    if (value.x <= 0 || value.y <= 0) throw std::invalid_argument("CanvasScaler: reference resolution must be positive");
    referenceResolution_ = value;
    ++version_;
}

void CanvasScaler::SetMatchWidthOrHeight(float value) {
    matchWidthOrHeight_ = std::clamp(value, 0.0f, 1.0f);
    ++version_;
}

float CanvasScaler::ScaleFactor(const Vector2& pixelSize) const {
    if (pixelSize.x <= 0 || pixelSize.y <= 0) return 1.0f;
    float logWidth = std::log2(pixelSize.x / referenceResolution_.x);
    float logHeight = std::log2(pixelSize.y / referenceResolution_.y);
    // Logs make halving and doubling cancel: ratios 0.5 and 2 at match 0.5 give exp2(0) = 1, where
    // a plain average would give 1.25.
    return std::exp2(logWidth + (logHeight - logWidth) * matchWidthOrHeight_);
}

}  // namespace rt
