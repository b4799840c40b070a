#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/json/record_io.h"

namespace rt {

enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };

// Simple CPU particles in world space: emitted from this object's position in a cone around its up
// axis (`shapeAngle` degrees; 180 emits in every direction), moved by their speed and gravity, drawn
// as small unlit quads. Simulated in LateUpdate on game time. Storage for maxParticles is reserved at
// Awake, so a playing system allocates nothing.
//
// A system plays for `duration` seconds (again and again when looping): it emits `burstCount`
// particles at once when it starts and `rateOverTime` per second while it plays. Play/Stop/Clear
// with withChildren also act on the particle systems of active child objects. Play on a system that
// is emitting does nothing. Stop keeps live particles until they die, unless asked to clear them.
// With playOnAwake a system plays each time it is enabled; disabling it stops and clears it. Each
// particle lives 80..100 % of startLifetime and tumbles at a random spin.
class ParticleSystem : public Component {
public:
    struct Settings {
        bool playOnAwake = true;
        bool looping = false;
        float duration = 1.0f;          // s
        float startLifetime = 1.5f;     // s
        float startSpeed = 6.0f;        // m/s
        float startSpeedSpread = 0.5f;  // fraction of random variation
        float startSize = 0.25f;        // m
        float endSizeFactor = 1.0f;     // size at death = startSize x this
        float gravity = 9.81f;          // m/s^2 downward; 0 floats
        float drag = 0.5f;              // 1/s
        float shapeAngle = 25.0f;       // degrees from up
        float rateOverTime = 0.0f;      // particles per second
        int burstCount = 60;
        int maxParticles = 300;
        std::vector<Color> colors{
            {1, 0.3f, 0.3f, 1}, {1, 0.85f, 0.2f, 1}, {0.3f, 0.7f, 1, 1}, {0.4f, 0.9f, 0.4f, 1}};
        bool fadeOut = true;  // alpha falls to 0 over the last third of a life

        template <class V>
        void VisitFields(V& v) {
            v.Field("playOnAwake", playOnAwake);
            v.Field("looping", looping);
            v.Field("duration", duration);
            v.Field("startLifetime", startLifetime);
            v.Field("startSpeed", startSpeed);
            v.Field("startSpeedSpread", startSpeedSpread);
            v.Field("startSize", startSize);
            v.Field("endSizeFactor", endSizeFactor);
            v.Field("gravity", gravity);
            v.Field("drag", drag);
            v.Field("shapeAngle", shapeAngle);
            v.Field("rateOverTime", rateOverTime);
            v.Field("burstCount", burstCount, FieldRange{0, 10000});
            v.Field("maxParticles", maxParticles, FieldRange{0, 10000});  // its particle buffer
            v.Field("colors", colors);
            v.Field("fadeOut", fadeOut);
        }
    };

    ParticleSystem();
    ~ParticleSystem() override;

    Settings& settings() { return settings_; }
    // The "automatic start when created" switch.
    bool playOnAwake() const { return settings_.playOnAwake; }
    void SetPlayOnAwake(bool on) { settings_.playOnAwake = on; }

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emitting, or still showing particles.
    bool isPlaying() const;
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(positions_.size()); }

    // Live particle arrays (parallel), for the pipeline.
    const std::vector<Vector3>& positions() const { return positions_; }
    const std::vector<float>& sizes() const { return sizes_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<float>& rotations() const { return rotations_; }

    static const std::vector<ParticleSystem*>& All();

    template <class V>
    void VisitFields(V& v) {
        settings_.VisitFields(v);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Emit(int count);
    void Simulate(float dt);
    void RemoveAt(size_t index);
    void Reserve();
    // This system and, when asked, those of active descendants.
    template <class F>
    void ForEach(bool withChildren, F&& action);
    // Uniform in [0, 1). Each system draws from its own sequence, so effects never shift the game's
    // random stream.
    float NextRandom();

    Settings settings_;
    bool emitting_ = false;
    float playTime_ = 0.0f;
    float emitCarry_ = 0.0f;
    std::vector<Vector3> positions_;
    std::vector<Vector3> velocities_;
    std::vector<float> ages_;
    std::vector<float> lifetimes_;
    std::vector<float> sizes_;
    std::vector<Color> baseColors_;
    std::vector<Color> colors_;
    std::vector<float> rotations_;
    std::vector<float> spins_;  // degrees per second about the view axis
    std::uint32_t rngState_ = 0;
};

}  // namespace rt
