#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace rt {

class Transform;

// Named triggers and bools driving small procedural clips on transforms (no keyframe data): each clip
// offsets its target's local pose from the rest pose captured at Awake, so clips never drift.
//
// Clip kinds ("kind" in files):
//   "pop"     trigger: scale 0 -> 1.15 -> 1 over `duration` (things appearing)
//   "wave"    while the bool is true, or for `duration` after the trigger: rotate about local z by
//             +-`amplitude` degrees at `frequency` Hz (a waving arm)
//   "walkBob" while the bool is true: bob up by `amplitude` m and sway +-4 degrees at `frequency` Hz
//   "bounce"  while the bool is true: squash along y by `amplitude` (fraction) at `frequency` Hz
//             (the bus idling)
//   "shake"   trigger: a decaying side-to-side jolt of `amplitude` m over `duration` (a crash)
//   "raise"   while the bool is true, or for `duration` after the trigger: turn about local z to
//             `amplitude` degrees and hold there (an arm lifted to wave, with a "wave" on a joint below)
// A clip drives by "parameter": the name of a bool (while true) or trigger (once per SetTrigger).
// Clips blend out over 0.15 s when their bool goes false. Updated in LateUpdate on game time; an
// animator with nothing playing, nothing to put back at rest and no parameter changed since sleeps there.
class Animator : public Component {
public:
    struct Clip {
        std::string name;
        std::string kind;
        std::string parameter;
        // Path of a descendant below this object ("Body/ArmL"); empty: this object. Resolved at Awake;
        // a path that names nothing leaves the clip idle and logs once.
        std::string target;
        float amplitude = 1.0f;
        float frequency = 1.0f;
        float duration = 0.4f;

        template <class V>
        void VisitFields(V& v) {
            v.Field("name", name);
            v.Field("kind", kind);
            v.Field("parameter", parameter);
            v.Field("target", target);
            v.Field("amplitude", amplitude);
            v.Field("frequency", frequency);
            v.Field("duration", duration);
        }
    };

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    // False for a bool never set.
    bool GetBool(std::string_view name) const;
    // Whether a trigger clip started by `name` is running now.
    bool IsPlaying(std::string_view clipName) const;

    const std::vector<Clip>& clips() const { return clips_; }
    void AddClip(Clip clip);

    // An unknown kind fails the load (std::invalid_argument).
    template <class V>
    void VisitFields(V& v) {
        v.Field("clips", clips_);
        ValidateClips();
    }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    struct ClipState {
        bool capturedRest = false;
        Vector3 restPosition{0, 0, 0};
        Quaternion restRotation{1, 0, 0, 0};
        Vector3 restScale{1, 1, 1};
        Transform* target = nullptr;
        float time = 0.0f;    // s since the clip started
        float weight = 0.0f;  // 0..1, eased in and out
        bool triggered = false;
        bool posed = false;  // wrote the target last frame (so it is put back at rest once done)
    };
    // What one clip adds to its target's rest pose this frame.
    struct PoseDelta {
        Vector3 position{0, 0, 0};
        Quaternion rotation{1, 0, 0, 0};
        Vector3 scale{1, 1, 1};
    };
    struct Parameter {
        std::string name;
        bool value = false;
        bool trigger = false;
    };

    void ValidateClips() const;
    // Resolves targets and captures rest poses of clips added since the last call.
    void EnsureStates();
    Parameter* FindParameter(std::string_view name);
    void Advance(const Clip& clip, ClipState& state, float dt);
    static PoseDelta Evaluate(const Clip& clip, const ClipState& state);
    void ApplyPoses();
    // No clip plays, none waits to be put back at rest, and no parameter would start one.
    bool Idle();

    std::vector<Clip> clips_;
    std::vector<ClipState> states_;
    std::vector<Parameter> parameters_;
    bool awake_ = true;  // false while Idle() held at the last LateUpdate and nothing changed since
};

}  // namespace rt
