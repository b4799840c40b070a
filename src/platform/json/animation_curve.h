#pragma once

#include <vector>

namespace rt {

// One key of a response curve: the value at `time` and the slopes (value per unit of time) arriving
// at and leaving it.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("time", time);
        v.Field("value", value);
        v.Field("inTangent", inTangent);
        v.Field("outTangent", outTangent);
    }
};

// A keyframed float curve y = f(x) set in setting assets. Between two keys it is the cubic Hermite
// spline of their values and tangents; before the first key and after the last it holds their values.
// Keys are kept sorted by time.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float value);

    // 0 for a curve without keys.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);

private:
    std::vector<Keyframe> keys_;
};

}  // namespace rt
