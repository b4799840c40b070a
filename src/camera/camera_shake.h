#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace Game {

// A short decaying jolt of the real camera it sits beside (the level camera rig's), played by the
// crash. The camera brain puts the camera where its virtual camera is in every late pass; this runs
// after it (a later execution order) and adds the jolt on top in the camera's own right and up axes,
// then takes it off again at the start of the next frame's update, so the jolt never builds up
// whether or not the brain moves the camera that frame. Game time: a paused game holds the jolt.
class CameraShake : public rt::Component {
public:
    // Offset (m) in the camera's (right, up) plane `time` seconds into a shake of `amplitude` (m)
    // lasting `duration` (s) at `frequency` (Hz): the sideways swing falls linearly to 0 at the end,
    // the vertical one is half as large and out of step with it. Zero outside [0, duration).
    static rt::Vector2 Offset(float time, float amplitude, float duration, float frequency);

    // (Re)starts the shake from full strength.
    void Shake();
    bool IsShaking() const { return shaking; }

    int ExecutionOrder() const override { return kAfterCameraBrain; }

    template <class V>
    void VisitFields(V& v) {
        v.Field("amplitude", amplitude);
        v.Field("duration", duration);
        v.Field("frequency", frequency);
    }

protected:
    void Update() override;
    void LateUpdate() override;

private:
    // The camera brain runs at 1000.
    static constexpr int kAfterCameraBrain = 1100;

    float amplitude = 0.25f;  // m
    float duration = 0.3f;    // s
    float frequency = 18.0f;  // Hz
    bool shaking = false;
    float time = 0;                           // s into the shake
    rt::Vector3 applied{0, 0, 0};             // world offset added in the last late pass
};

}  // namespace Game
