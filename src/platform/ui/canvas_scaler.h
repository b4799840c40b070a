#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace rt {

// Beside a Canvas: sizes its reference units so that layouts authored for the reference resolution
// fit any screen. The scale factor (screen pixels per unit) blends, in log space, the width ratio
// (match 0) and the height ratio (match 1); portrait screens match width, so the canvas is always
// 1080 units wide and as tall as the screen's aspect makes it.
class CanvasScaler : public Component {
public:
    Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(const Vector2& value);
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float value);

    // Pixels per reference unit for a canvas covering `pixelSize` pixels.
    float ScaleFactor(const Vector2& pixelSize) const;

    // Bumped by every change, so the canvas lays out again.
    unsigned version() const { return version_; }

    template <class V>
    void VisitFields(V& v) {
        v.Field("referenceResolution", referenceResolution_);
        v.Field("matchWidthOrHeight", matchWidthOrHeight_);
        ++version_;
    }

private:
    Vector2 referenceResolution_{1080, 1920};
    float matchWidthOrHeight_ = 0.0f;
    unsigned version_ = 0;
};

}  // namespace rt
