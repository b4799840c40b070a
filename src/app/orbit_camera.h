#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/input/pointer_input.h"

namespace Game::App {

// The scene viewer's free camera, on the object of the camera it moves. It frames what the scene
// draws on its first late update (when meshes built in Awake and Start exist; flat ground and roads
// count only when there is nothing else): either from a
// default three-quarter view, or, for a camera the file placed, from where that camera stands.
// Afterwards dragging any pointer orbits around the framed centre and Zoom moves nearer or farther.
// Writes its transform at LateUpdate, after anything else moved it, and stretches the pipeline's
// shadow distance and fog over the whole scene.
class OrbitCamera : public rt::Component {
public:
    // Keep the file camera's viewpoint when framing (yaw, pitch and distance from where it stands).
    void KeepPlacedPose() { keepPlacedPose_ = true; }

    // Turns by `pixels` of pointer movement (0.3 degrees per pixel; up/down tilts, clamped short of
    // the poles).
    void Orbit(const rt::Vector2& pixels);
    // Moves nearer (positive notches) or farther by 15 % a notch.
    void Zoom(float notches);

    rt::Vector3 centre() const { return centre_; }
    float distance() const { return distance_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void FrameScene();
    rt::Vector3 Forward() const;  // the direction the camera looks along

    rt::Vector3 centre_{0, 0, 0};
    float radius_ = 5.0f;         // metres, of the sphere around what the scene draws
    float yaw_ = 35.0f;           // degrees about up, 0 looking along +z
    float pitch_ = 30.0f;         // degrees, positive looking down
    float distance_ = 10.0f;      // metres from the centre
    float sceneFogStart_ = 0.0f;  // the environment's fog range when framed (m from the camera)
    float sceneFogEnd_ = 0.0f;
    bool keepPlacedPose_ = false;
    bool framed_ = false;
    rt::PointerInput::ListenerId listener_ = 0;
};

}  // namespace Game::App
