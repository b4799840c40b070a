/*
 * Simulates a sprung wheel with ray casts. Start captures how the wheel is mounted on the body;
 * each FixedUpdate then rebuilds the wheel's axes and root from the body's pose, finds the ground,
 * updates the spring, pushes the body and moves the stored positions ahead for display. The steps
 * share members and rely on that order: rays are placed around wheelPosition, which uses the
 * previous step's spring length, and forces act at rootPosition before it is advanced.
 */
#include "vehicle/wheel_controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/gtx/quaternion.hpp>

#include "core/game_logic_exception.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/wheel_ground_hits.h"

namespace Game {

void WheelController::Start() {
    if (!parentRigidbody || suspension.SuspensionSetting() == nullptr) {
        throw GameLogicException(fmt::format(
            "WheelController {0} needs its body and its suspension setting before it starts", name()));
    }
    cacheTransform = transform();
    // FixedUpdate takes a non-null batch as proof that the checks above passed, so it must be made
    // after them.
    raycastBatch = std::make_unique<rt::Physics::RaycastBatch>(std::max(wheel.RaycastCount(), 0));
    suspension.ResetLength();
    const rt::Vector3 bodyUp = parentRigidbody->rotation() * rt::Vec3::up;
    upRotationOffset = glm::rotation(glm::normalize(bodyUp), glm::normalize(cacheTransform->up()));
    // The inverse rotation turns the world offset into body axes, so UpdateWheelFrame can rebuild
    // the root from the body's pose alone.
    offsetToParentRigidbody = glm::inverse(parentRigidbody->rotation()) *
                              (cacheTransform->position() - parentRigidbody->position());
}

void WheelController::Update() {
    deltaTime = rt::Time::deltaTime();
}

void WheelController::FixedUpdate() {
    // Start failed, or the body is gone: the wheel stays inert.
    if (raycastBatch == nullptr || !parentRigidbody) return;
    fixedDeltaTime = rt::Time::fixedDeltaTime();
    UpdateWheelFrame();
    GroundDetectUpdate();
    SuspensionUpdate();
    ApplyWheelWeight();
    PredictWheelPosition();
}

void WheelController::UpdateWheelFrame() {
    bodyRotation = parentRigidbody->rotation();
    const rt::Quaternion wheelRotation = upRotationOffset * bodyRotation;
    wheelForward = wheelRotation * rt::Vec3::forward;
    wheelUp = wheelRotation * rt::Vec3::up;
    wheelRight = bodyRotation * rt::Vec3::right;
    rootPosition = parentRigidbody->position() + bodyRotation * offsetToParentRigidbody;
    wheelPosition = rootPosition - wheelUp * suspension.springLength;
}

void WheelController::GroundDetectUpdate() {
    const float radius = wheel.Radius();
    // A count of 25 gives ceil(8.33) = 9 rays, 40 degrees apart. Commands beyond these are not
    // filled in here.
    const int rayCount = static_cast<int>(std::ceil(static_cast<float>(wheel.RaycastCount()) / 3.0f));
    if (rayCount >= 1) {
        const float stepDegrees = 360.0f / static_cast<float>(rayCount);
        // Each ray is a diameter of the wheel's circle, from the rim behind the centre through it.
        for (int i = 0; i < rayCount; ++i) {
            // Ray 0 points forward and later ones turn downwards first: on an upright wheel with 9
            // rays, ray 2 at 80 degrees points almost straight down.
            const rt::Vector3 direction =
                glm::angleAxis(glm::radians(stepDegrees * static_cast<float>(i)), wheelRight) * wheelForward;
            rt::RaycastCommand& command = raycastBatch->command(i);
            command.from = wheelPosition - direction * radius;
            command.direction = direction;
            command.distance = 2 * radius;
            command.layerMask = wheel.RaycastLayerMask();
        }
    }
    raycastBatch->Run();

    const WheelGroundContact contact = AverageWheelGroundHits(raycastBatch->hits(), wheelUp, radius);
    if (contact.valid) {
        groundPoint = contact.point;
        groundNormal = contact.normal;
    }
    isGrounded = contact.valid;
}

std::span<const rt::RaycastCommand> WheelController::RaycastCommands() const {
    if (raycastBatch == nullptr) return {};
    return raycastBatch->commands();
}

void WheelController::SuspensionUpdate() {
    // At 1 the length is not blended towards full extension and the force is not scaled.
    suspensionForcePercent = 1;
    if (isGrounded) {
        // The lower rim point at the ground point's forward offset; the ground point lies inside the
        // wheel's circle, so the offset is at most the radius (clamped against rounding).
        const float radius = wheel.Radius();
        const rt::Vector3 forwardOffset = wheelForward * glm::dot(groundPoint - wheelPosition, wheelForward);
        const float offsetRatio = std::min(glm::length(forwardOffset) / radius, 1.0f);
        // With radius 0.5 and a forward offset of 0.3 the ratio is 0.6 and cos(asin(0.6)) is 0.8,
        // so the rim lies 0.4 below the centre.
        const rt::Vector3 bottom =
            wheelPosition + forwardOffset - wheelUp * (radius * std::cos(std::asin(offsetRatio)));
        const float penetration = glm::length(groundPoint - bottom);
        suspension.ApplyGroundedLength(penetration, wheel.RaycastSkinLength(), suspensionForcePercent);
    } else {
        suspension.ApplyRecoil(fixedDeltaTime);
    }

    // Needed in the air too: it advances prevSpringLength, which the next step's spring speed and
    // recoil brake are measured from.
    suspension.UpdateForces(isGrounded, fixedDeltaTime);

    if (isGrounded) {
        const rt::Vector3 force = groundNormal * (suspension.currentSuspensionForce * suspensionForcePercent);
        if (suspensionForceApplyOverride) {
            suspensionForceApplyOverride(rootPosition, force);
        } else {
            parentRigidbody->AddForceAtPosition(force, rootPosition);
        }
    }
}

void WheelController::ApplyWheelWeight() {
    // Recoil is not clamped and can overshoot full length, hence >= here.
    if (!isGrounded && suspension.springLength >= suspension.SpringMaxLength()) {
        // Goes straight to the body even when a suspension force override is set.
        parentRigidbody->AddForceAtPosition(-rt::Vec3::up * wheel.Mass(), rootPosition);
    }
}

void WheelController::PredictWheelPosition() {
    // Where the root will be after this step, so the wheel model does not trail the body by a step.
    rootPosition = parentRigidbody->position() + parentRigidbody->velocity() * fixedDeltaTime +
                   bodyRotation * offsetToParentRigidbody;
    // Only for readers between steps, as UpdateWheelFrame recomputes both positions. At 20 m/s and
    // a 0.02 s step the lead is 0.4 m; the body's turning is not predicted.
    wheelPosition = rootPosition - wheelUp * suspension.springLength;
}

}  // namespace Game
