/*
 * Simulates particles on the CPU in parallel arrays, where one index means the same particle in
 * each, so Emit, RemoveAt and Clear must touch them all alike. Play resets the clocks and emits
 * the first burst. From then on LateUpdate ages and moves the living, emits what the rate owes,
 * and loops or ends the run. Play, Stop and Clear reach child systems through ForEach.
 */
#include "platform/rendering/particle_system.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/rendering/enabled_set.h"

namespace rt {

namespace {

constexpr float kMaxSpin = 360.0f;       // degrees per second, either way: confetti tumbles
constexpr float kLifetimeSpread = 0.2f;  // lives are 80..100 % of startLifetime

}  // namespace

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() {
    EnabledSet<ParticleSystem>::Remove(this);
}

const std::vector<ParticleSystem*>& ParticleSystem::All() {
    return EnabledSet<ParticleSystem>::All();
}

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& action) {
    if (!withChildren || gameObject() == nullptr) {
        action(*this);
        return;
    }
    // Reused between calls; Play/Stop/Clear never nest, so one scratch list serves them all.
    static std::vector<ParticleSystem*> scratch;
    scratch.clear();
    gameObject()->GetComponentsInChildren(scratch);
    // The caller is acted on even when the search did not return it.
    if (std::find(scratch.begin(), scratch.end(), this) == scratch.end())
        scratch.insert(scratch.begin(), this);
    for (ParticleSystem* system : scratch) action(*system);
}

void ParticleSystem::Awake() {
    // Xorshift never leaves a state of 0, so the lowest bit is forced on.
    rngState_ = static_cast<std::uint32_t>(serial() * 2654435761u) | 1u;
    Reserve();
}

void ParticleSystem::Reserve() {
    auto n = static_cast<size_t>(std::max(settings_.maxParticles, 0));
    positions_.reserve(n);
    velocities_.reserve(n);
    ages_.reserve(n);
    lifetimes_.reserve(n);
    sizes_.reserve(n);
    baseColors_.reserve(n);
    colors_.reserve(n);
    rotations_.reserve(n);
    spins_.reserve(n);
}

void ParticleSystem::OnEnable() {
    EnabledSet<ParticleSystem>::Add(this);
    // Only this system starts here; a child decides by its own playOnAwake when it is enabled.
    if (settings_.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    EnabledSet<ParticleSystem>::Remove(this);
    // A hidden effect starts over when shown again.
    Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& system) {
        if (system.emitting_) return;
        // maxParticles may have been raised through settings() since Awake; with enough capacity
        // this does nothing.
        system.Reserve();
        system.emitting_ = true;
        system.playTime_ = 0.0f;
        system.emitCarry_ = 0.0f;
        system.Emit(system.settings_.burstCount);
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForEach(withChildren, [behavior](ParticleSystem& system) {
        system.emitting_ = false;
        // Clear(false) takes ForEach's early return. Passing true would refill the scratch list
        // while the outer loop is walking it.
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) system.Clear(false);
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& system) {
        system.positions_.clear();
        system.velocities_.clear();
        system.ages_.clear();
        system.lifetimes_.clear();
        system.sizes_.clear();
        system.baseColors_.clear();
        system.colors_.clear();
        system.rotations_.clear();
        system.spins_.clear();
    });
}

bool ParticleSystem::isPlaying() const {
    return emitting_ || !positions_.empty();
}

float ParticleSystem::NextRandom() {
    // xorshift32: small, fast and good enough for where a piece of confetti goes.
    rngState_ ^= rngState_ << 13;
    rngState_ ^= rngState_ >> 17;
    rngState_ ^= rngState_ << 5;
    // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, just
    // under 1.
    return static_cast<float>(rngState_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Emit(int count) {
    const Settings& s = settings_;
    // Living particles count against the cap: with 280 of 300 alive, a burst of 60 emits 20.
    count = std::min(count, s.maxParticles - particleCount());
    if (count <= 0) return;
    const Transform* t = transform();
    Vector3 origin = t->position();
    Quaternion rotation = t->rotation();
    // Uniform over the spherical cap within shapeAngle of up.
    float cosMax = std::cos(glm::radians(std::clamp(s.shapeAngle, 0.0f, 180.0f)));
    for (int i = 0; i < count; ++i) {
        // Equal steps of cosine cover equal areas of a sphere, so drawing the cosine, not the
        // angle, avoids crowding around the axis. At 60 degrees cosMax is 0.5, and a draw of 0.5
        // gives 0.75.
        float cosTheta = 1.0f - NextRandom() * (1.0f - cosMax);
        float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        float phi = NextRandom() * glm::two_pi<float>();
        Vector3 direction = rotation * Vector3{sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
        // A speed of 6 with a spread of 0.5 ranges from 3 to 9 m/s.
        float speed = s.startSpeed * (1.0f + s.startSpeedSpread * (NextRandom() * 2.0f - 1.0f));
        Color color{1, 1, 1, 1};
        if (!s.colors.empty()) {
            auto pick = std::min(static_cast<size_t>(NextRandom() * static_cast<float>(s.colors.size())),
                                 s.colors.size() - 1);
            color = s.colors[pick];
        }
        positions_.push_back(origin);
        velocities_.push_back(direction * speed);
        ages_.push_back(0.0f);
        lifetimes_.push_back(s.startLifetime * (1.0f - kLifetimeSpread * NextRandom()));
        sizes_.push_back(s.startSize);
        baseColors_.push_back(color);
        colors_.push_back(color);
        rotations_.push_back(NextRandom() * 360.0f);
        spins_.push_back((NextRandom() * 2.0f - 1.0f) * kMaxSpin);
    }
}

void ParticleSystem::RemoveAt(size_t i) {
    // Swap with the last: order does not matter to blended unlit quads of this size.
    auto removeOne = [i](auto& v) {
        v[i] = v.back();
        v.pop_back();
    };
    removeOne(positions_);
    removeOne(velocities_);
    removeOne(ages_);
    removeOne(lifetimes_);
    removeOne(sizes_);
    removeOne(baseColors_);
    removeOne(colors_);
    removeOne(rotations_);
    removeOne(spins_);
}

void ParticleSystem::Simulate(float dt) {
    const Settings& s = settings_;
    const Vector3 gravity{0, -s.gravity, 0};
    // Drag 0.5 over 0.02 s keeps 0.99 of the velocity. The floor at 0 makes a very long frame stop
    // a particle instead of reversing it.
    const float dragFactor = std::max(0.0f, 1.0f - s.drag * dt);
    for (size_t i = 0; i < positions_.size();) {
        ages_[i] += dt;
        // Removal comes before the division by lifetime below, so a zero lifetime never reaches
        // it. The index stays put because RemoveAt has moved the last, not yet visited particle
        // into this slot.
        if (ages_[i] >= lifetimes_[i]) {
            RemoveAt(i);
            continue;
        }
        velocities_[i] = (velocities_[i] + gravity * dt) * dragFactor;
        positions_[i] += velocities_[i] * dt;
        rotations_[i] = std::fmod(rotations_[i] + spins_[i] * dt, 360.0f);
        float life = ages_[i] / lifetimes_[i];
        sizes_[i] = s.startSize * (1.0f + (s.endSizeFactor - 1.0f) * life);
        Color c = baseColors_[i];
        // The factor is 1 at two thirds of the life, 0.5 at five sixths and 0 at the end. It
        // scales the base colour, so the fade does not compound from frame to frame.
        if (s.fadeOut && life > 2.0f / 3.0f) c.a *= (1.0f - life) * 3.0f;
        colors_[i] = c;
        ++i;
    }
}

void ParticleSystem::LateUpdate() {
    float dt = Time::deltaTime();
    // Runs even when emission has stopped, so leftover particles finish their lives; those emitted
    // below are first shown unmoved, at age 0.
    Simulate(dt);
    if (!emitting_) return;
    playTime_ += dt;
    // The fraction carries over: 30 per second at 0.02 s adds 0.6 a frame, giving 0 particles,
    // then 1 with 0.2 left.
    emitCarry_ += settings_.rateOverTime * dt;
    auto due = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(due);
    Emit(due);
    if (playTime_ < settings_.duration) return;
    // A zero duration must not reach fmod, which would return NaN; such a system ends here even
    // when looping.
    if (settings_.looping && settings_.duration > 0.0f) {
        // Keeps the overshoot, so loops do not drift: 1.03 s of a 1 s duration restarts at 0.03.
        playTime_ = std::fmod(playTime_, settings_.duration);
        Emit(settings_.burstCount);
    } else {
        emitting_ = false;
    }
}

}  // namespace rt
