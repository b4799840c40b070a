/*
 * Turns an object a little each frame by composing a small rotation onto its local one.
 */
#include "ui/widgets/transform_rotate.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"

namespace Game {

void TransformRotate::OnEnable() {
    if (randomInitialRotation) transform()->SetRotation(rt::Euler(0, 0, rt::Random::Range(0.0f, 360.0f)));
}

void TransformRotate::Update() {
    if (rotateAxis == rt::Vector3{0, 0, 0}) return;  // no axis to turn about
    const float degrees = rotateSpeed * rt::Time::deltaTime();
    rt::Transform* t = transform();
    // Multiplying on the right turns about the object's own axes. At 180 degrees/s, a 0.02 s frame
    // adds 3.6 degrees.
    t->SetLocalRotation(t->localRotation() * glm::angleAxis(glm::radians(degrees), glm::normalize(rotateAxis)));
}

}  // namespace Game
