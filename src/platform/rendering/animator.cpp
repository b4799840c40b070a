/*
 * Plays small procedural motions by offsetting transforms from a captured rest pose. Callers only
 * set named parameters; the work happens in LateUpdate, which moves each clip's timer and weight
 * on, uses up the triggers that clips listened to, then writes one combined pose per target.
 * clips_ and states_ run in parallel by index, so EnsureStates has to fill in missing states
 * before a loop indexes them. awake_ lets a resting animator skip all this until a parameter or
 * clip changes.
 */
#include "platform/rendering/animator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <stdexcept>

#include "platform/engine/engine_log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"

namespace rt {

namespace {

constexpr float kBlendSeconds = 0.15f;
constexpr float kPopPeak = 1.15f;   // overshoot of "pop" before it settles at full size
constexpr float kPopPeakAt = 0.6f;  // fraction of the duration where the overshoot peaks
constexpr float kWalkSwayDegrees = 4.0f;

enum class Kind { Pop, Wave, WalkBob, Bounce, Shake, Raise, Unknown };

Kind KindOf(std::string_view kind) {
    if (kind == "pop") return Kind::Pop;
    if (kind == "wave") return Kind::Wave;
    if (kind == "walkBob") return Kind::WalkBob;
    if (kind == "bounce") return Kind::Bounce;
    if (kind == "shake") return Kind::Shake;
    if (kind == "raise") return Kind::Raise;
    return Kind::Unknown;
}

// Pop and shake play once per trigger at full weight; the others loop while wanted and blend.
bool IsOneShot(Kind kind) {
    return kind == Kind::Pop || kind == Kind::Shake;
}

// The slope is zero at both ends, so blends start and stop softly. Expects x in 0..1; 0.25 gives
// 0.0625 * 2.5, about 0.16.
float EaseInOut(float x) {
    return x * x * (3.0f - 2.0f * x);
}

}  // namespace

// The trigger stays set until a LateUpdate finds a clip listening for it, so one that no clip
// names waits for a clip added later. Setting it twice between updates starts the clip once.
void Animator::SetTrigger(std::string_view name) {
    awake_ = true;
    if (Parameter* p = FindParameter(name)) {
        p->value = true;
        p->trigger = true;
        return;
    }
    parameters_.push_back(Parameter{std::string(name), true, true});
}

// Withdraws a trigger that LateUpdate has not used yet; a clip already started plays on.
void Animator::ResetTrigger(std::string_view name) {
    if (Parameter* p = FindParameter(name); p != nullptr && p->trigger) p->value = false;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Parameter* p = FindParameter(name)) {
        // Callers set their bools every frame: only a change wakes the animator.
        awake_ = awake_ || p->value != value || p->trigger;
        p->value = value;
        p->trigger = false;
        return;
    }
    awake_ = true;
    parameters_.push_back(Parameter{std::string(name), value, false});
}

bool Animator::GetBool(std::string_view name) const {
    for (const Parameter& p : parameters_) {
        if (p.name == name) return !p.trigger && p.value;
    }
    return false;
}

bool Animator::IsPlaying(std::string_view clipName) const {
    // A clip added since the last EnsureStates has no state yet, hence the second bound.
    for (size_t i = 0; i < clips_.size() && i < states_.size(); ++i) {
        if (clips_[i].name == clipName) return states_[i].triggered || states_[i].weight > 0.0f;
    }
    return false;
}

void Animator::AddClip(Clip clip) {
    if (KindOf(clip.kind) == Kind::Unknown)
        throw std::invalid_argument(
            fmt::format("Animator clip '{0}': unknown kind '{1}'", clip.name, clip.kind));
    clips_.push_back(std::move(clip));
    awake_ = true;
}

void Animator::ValidateClips() const {
    for (const Clip& clip : clips_) {
        if (KindOf(clip.kind) == Kind::Unknown)
            throw std::invalid_argument(
                fmt::format("Animator clip '{0}': unknown kind '{1}' (pop, wave, walkBob, bounce, shake or raise)",
                            clip.name, clip.kind));
    }
}

Animator::Parameter* Animator::FindParameter(std::string_view name) {
    for (Parameter& p : parameters_) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

void Animator::Awake() {
    EnsureStates();
}

void Animator::EnsureStates() {
    // Each clip names at most one parameter: room for them when clips come, so the first trigger in
    // play (a passenger's wave) allocates nothing.
    if (states_.size() < clips_.size()) parameters_.reserve(clips_.size());
    while (states_.size() < clips_.size()) {
        const Clip& clip = clips_[states_.size()];
        ClipState state;
        state.target = clip.target.empty() ? transform() : transform()->Find(clip.target);
        // A missing target still gets a state, which keeps the indexes aligned with clips_ and the
        // warning to one per clip.
        if (state.target == nullptr) {
            EngineLog().warn("Animator on '{}': clip '{}' target '{}' not found; the clip stays idle", name(),
                             clip.name, clip.target);
        } else {
            state.capturedRest = true;
            state.restPosition = state.target->localPosition();
            state.restRotation = state.target->localRotation();
            state.restScale = state.target->localScale();
        }
        states_.push_back(state);
    }
}

void Animator::LateUpdate() {
    if (!awake_) return;
    EnsureStates();
    float dt = Time::deltaTime();
    // The clips advance before any trigger is cleared, so one trigger can start several of them.
    for (size_t i = 0; i < clips_.size(); ++i) Advance(clips_[i], states_[i], dt);
    // A trigger is used up by the clips it started.
    for (Parameter& p : parameters_) {
        if (!p.trigger || !p.value) continue;
        bool listened =
            std::any_of(clips_.begin(), clips_.end(), [&](const Clip& c) { return c.parameter == p.name; });
        if (listened) p.value = false;
    }
    ApplyPoses();
    // Asked last, because ApplyPoses has just updated the posed flags it reads.
    awake_ = !Idle();
}

bool Animator::Idle() {
    for (size_t i = 0; i < clips_.size(); ++i) {
        const ClipState& state = states_[i];
        if (state.target == nullptr) continue;  // never plays
        if (state.triggered || state.weight > 0.0f || state.posed) return false;
        // A bool held while time stands still has not started its clip yet.
        const Parameter* p = FindParameter(clips_[i].parameter);
        // Triggers with a listener were cleared in LateUpdate, so a value still set here is a held
        // bool.
        if (p != nullptr && p->value) return false;
    }
    return true;
}

void Animator::Advance(const Clip& clip, ClipState& state, float dt) {
    if (state.target == nullptr) return;
    const Parameter* p = FindParameter(clip.parameter);
    // A trigger restarts a running clip, and this frame's dt is not added, so the first pose shown
    // is the one at time 0.
    if (p != nullptr && p->trigger && p->value) {
        state.triggered = true;
        state.time = 0.0f;
    } else if (state.triggered || state.weight > 0.0f) {
        state.time += dt;
    }
    // With duration 0.4 and frames of 0.25 s, the triggered run shows times 0 and 0.25 and ends at
    // 0.5. A duration of 0 ends it in the frame that triggered it.
    if (state.triggered && state.time >= clip.duration) state.triggered = false;
    if (IsOneShot(KindOf(clip.kind))) {
        state.weight = state.triggered ? 1.0f : 0.0f;
    } else {
        bool held = p != nullptr && !p->trigger && p->value;
        float wanted = held || state.triggered ? 1.0f : 0.0f;
        float step = dt / kBlendSeconds;
        // The clamp lands exactly on the wanted 0 or 1, which the comparisons with 0 rely on. At
        // 0.05 s a frame the weight goes 0, 0.33, 0.67, 1.
        state.weight = wanted > state.weight ? std::min(wanted, state.weight + step)
                                             : std::max(wanted, state.weight - step);
    }
    // Time runs on during the blend out, so a bool set again midway continues the swing; only a
    // fully faded clip starts over at phase 0.
    if (!state.triggered && state.weight == 0.0f) state.time = 0.0f;
}

Animator::PoseDelta Animator::Evaluate(const Clip& clip, const ClipState& state) {
    PoseDelta d;
    float t = state.time;
    float w = EaseInOut(state.weight);
    float phase = glm::two_pi<float>() * clip.frequency * t;
    switch (KindOf(clip.kind)) {
        case Kind::Pop: {
            if (!state.triggered) break;
            // s is the fraction played. With duration 0.4, 0.12 s gives s = 0.3 and half the
            // climb, 0.575; 0.24 s gives the peak, 1.15; 0.32 s gives 1.075 on the way down to 1.
            float s = clip.duration > 0.0f ? std::clamp(t / clip.duration, 0.0f, 1.0f) : 1.0f;
            float f = s < kPopPeakAt
                          ? kPopPeak * EaseInOut(s / kPopPeakAt)
                          : kPopPeak + (1.0f - kPopPeak) * EaseInOut((s - kPopPeakAt) / (1.0f - kPopPeakAt));
            d.scale = Vector3{f, f, f};
            break;
        }
        case Kind::Wave:
            d.rotation = Euler(0, 0, clip.amplitude * std::sin(phase) * w);
            break;
        case Kind::WalkBob:
            // (1 - cos) / 2 stays within 0..1, so the bob starts at rest and moves to one side of
            // it only. With amplitude 0.1 at 1 Hz and full weight, 0.25 s gives 0.05 up at the
            // full sway, 0.5 s gives 0.1 up and no sway.
            d.position.y = clip.amplitude * 0.5f * (1.0f - std::cos(phase)) * w;
            d.rotation = Euler(0, 0, kWalkSwayDegrees * std::sin(phase) * w);
            break;
        case Kind::Bounce: {
            float squash = clip.amplitude * 0.5f * (1.0f - std::cos(phase)) * w;
            // Half the squash is added to each of x and z: 0.2 gives a scale of 1.1, 0.8, 1.1.
            d.scale = Vector3{1.0f + squash * 0.5f, 1.0f - squash, 1.0f + squash * 0.5f};
            break;
        }
        case Kind::Shake: {
            if (!state.triggered) break;
            // Falls in a straight line to 0 at the end of the duration, so the target is back at
            // rest without a jump.
            float decay = clip.duration > 0.0f ? std::max(0.0f, 1.0f - t / clip.duration) : 0.0f;
            d.position.x = clip.amplitude * decay * std::sin(phase);
            break;
        }
        case Kind::Raise:
            d.rotation = Euler(0, 0, clip.amplitude * w);
            break;
        case Kind::Unknown:
            break;
    }
    return d;
}

void Animator::ApplyPoses() {
    // Clips sharing a target add up on its rest pose (the first clip's capture); a target whose clips
    // all finished is written back to rest once and then left alone.
    for (size_t i = 0; i < states_.size(); ++i) {
        ClipState& first = states_[i];
        if (first.target == nullptr) continue;
        bool seenBefore = false;
        for (size_t j = 0; j < i && !seenBefore; ++j) seenBefore = states_[j].target == first.target;
        if (seenBefore) continue;
        bool touch = false;
        // A touched target gets all three parts from its rest pose, so a position set by other
        // code after the capture is overwritten even by a clip that only rotates.
        Vector3 position = first.restPosition;
        Quaternion rotation = first.restRotation;
        Vector3 scale = first.restScale;
        for (size_t j = i; j < states_.size(); ++j) {
            ClipState& s = states_[j];
            if (s.target != first.target) continue;
            bool active = s.triggered || s.weight > 0.0f;
            // posed is read before the next line replaces it: a clip that has just finished counts
            // once more, and that pass writes the rest pose back.
            touch = touch || active || s.posed;
            s.posed = active;
            if (!active) continue;
            PoseDelta d = Evaluate(clips_[j], s);
            position += d.position;
            // The offset is multiplied on the right, so it turns about the target's own axes as
            // posed so far, and clip order matters.
            rotation = rotation * d.rotation;
            scale *= d.scale;
        }
        if (!touch) continue;
        // Only what changes is written (most clips move one of the three): each write marks the
        // target's whole subtree moved. The transform stores rotations normalised.
        Transform& target = *first.target;
        if (target.localPosition() != position) target.SetLocalPosition(position);
        if (target.localRotation() != glm::normalize(rotation)) target.SetLocalRotation(rotation);
        if (target.localScale() != scale) target.SetLocalScale(scale);
    }
}

}  // namespace rt
