/*
 * Supplies the two kinds of tween that write a value through a setter: one blends from a captured
 * start to an end, the other samples a curve. Both scale time to a fraction of the duration, ease
 * it, and leave timing and completion to the base class.
 */
#pragma once

#include <functional>
#include <utility>

#include "platform/engine/math.h"
#include "platform/tweening/cubic_bezier.h"
#include "platform/tweening/tween_core.h"

namespace rt::detail {

// The factor is not clamped, so an eased value above 1 overshoots: from 2 to 4 at 1.1 gives 4.2.
inline float Lerp(float from, float to, float t) {
    return from + (to - from) * t;
}
inline Vector2 Lerp(const Vector2& from, const Vector2& to, float t) {
    return from + (to - from) * t;
}
inline Vector3 Lerp(const Vector3& from, const Vector3& to, float t) {
    return from + (to - from) * t;
}
inline Color Lerp(const Color& from, const Color& to, float t) {
    return {Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t), Lerp(from.a, to.a, t)};
}

// Tweens a value reached through a getter and a setter from where it is when the tween starts to `end`.
template <class T>
class ValueTween final : public TweenCore {
public:
    ValueTween(std::function<T()> getter, std::function<void(const T&)> setter, const T& end, double duration)
        : TweenCore(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

protected:
    void OnStart() override { start_ = getter_(); }
    void Play(double time, bool atEnd) override {
        // Writing the stored end avoids rounding error from the blend. It also keeps a zero
        // duration away from the division below, since Goto reports such a tween as at its end on
        // its first step.
        if (atEnd) {
            setter_(end_);
        } else {
            setter_(Lerp(start_, end_, EaseValue(ease, static_cast<float>(time / Duration()))));
        }
    }
    // A handle can keep the core alive long after the tween ended, so whatever the accessors
    // captured is let go here.
    void Release() override {
        getter_ = nullptr;
        setter_ = nullptr;
    }

private:
    std::function<T()> getter_;
    std::function<void(const T&)> setter_;
    T start_{};
    T end_;
};

// Moves a world position along a cubic Bézier curve at an even speed.
class PathTween final : public TweenCore {
public:
    PathTween(std::function<void(const Vector3&)> setter, const CubicBezier& path, double duration)
        : TweenCore(duration), setter_(std::move(setter)), path_(path) {}

protected:
    void Play(double time, bool atEnd) override {
        // At time 0.5 of a 2 second tween, the easing receives 0.25 and its result picks the
        // fraction along the path.
        setter_(atEnd ? path_.end()
                      : path_.PointAtFraction(EaseValue(ease, static_cast<float>(time / Duration()))));
    }
    void Release() override { setter_ = nullptr; }

private:
    std::function<void(const Vector3&)> setter_;
    CubicBezier path_;
};

}  // namespace rt::detail
