#include "camera/camera_shake.h"

#include <cmath>
#include <numbers>

#include "platform/engine/time.h"
#include "platform/engine/transform.h"

namespace Game {

namespace {

// The vertical swing: half the sideways one, a little faster and a quarter turn ahead, so the jolt
// reads as a knock rather than a slide.
constexpr float kVerticalShare = 0.5f;
constexpr float kVerticalFrequencyFactor = 1.3f;
constexpr float kVerticalPhase = std::numbers::pi_v<float> / 2;

}  // namespace

rt::Vector2 CameraShake::Offset(float time, float amplitude, float duration, float frequency) {
    if (time < 0 || time >= duration || duration <= 0) return {0, 0};
    const float strength = amplitude * (1 - time / duration);
    const float phase = 2 * std::numbers::pi_v<float> * frequency * time;
    return {strength * std::sin(phase),
            strength * kVerticalShare * std::sin(phase * kVerticalFrequencyFactor + kVerticalPhase)};
}

void CameraShake::Shake() {
    shaking = true;
    time = 0;
}

void CameraShake::Update() {
    if (applied == rt::Vec3::zero) return;
    transform()->SetPosition(transform()->position() - applied);
    applied = rt::Vec3::zero;
}

void CameraShake::LateUpdate() {
    if (!shaking) return;
    const rt::Vector2 offset = Offset(time, amplitude, duration, frequency);
    time += rt::Time::deltaTime();
    if (time >= duration) shaking = false;
    rt::Transform* camera = transform();
    applied = camera->right() * offset.x + camera->up() * offset.y;
    camera->SetPosition(camera->position() + applied);
}

}  // namespace Game
