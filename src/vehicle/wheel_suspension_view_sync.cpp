/*
 * Derives wheel roll and front steer from how the body moved between two frames, then poses the
 * four models. The late update runs UpdateMotion first, which compares the present wheel roots and
 * body with those stored by the previous frame, and then places the models with the angles just
 * found. Controllers, views, roll angles and stored roots share one index order, with the front
 * pair at 0 and 1, so a change of order in one must be made in the others.
 */
#include "vehicle/wheel_suspension_view_sync.h"

#include "platform/engine/transform.h"
#include "vehicle/wheel_controller.h"
#include "vehicle/wheel_view_motion.h"

namespace Game {

namespace {

// Front-left, front-right, rear-left, rear-right.
std::array<const WheelController*, 4> Controllers(const WheelSetEntity& owner) {
    return {owner.FrontLeftWheelController(), owner.FrontRightWheelController(),
            owner.RearLeftWheelController(), owner.RearRightWheelController()};
}

std::array<rt::Transform*, 4> Views(const WheelSetEntity& owner) {
    return {owner.FrontLeftWheelView(), owner.FrontRightWheelView(), owner.RearLeftWheelView(),
            owner.RearRightWheelView()};
}

rt::Vector3 RootPosition(const WheelController* controller) { return controller->transform()->position(); }

// Roll is applied first, about the wheel's own axle, and steer after it, so a turned wheel keeps
// spinning about its turned axle; in the other order the axle would wobble.
void PlaceView(rt::Transform* view, const WheelController* controller, float steer, float roll) {
    const rt::Transform* root = controller->transform();
    const float springLength = controller->Suspension().springLength;
    view->SetPosition(root->TransformPoint({0, -springLength, 0}));
    view->SetRotation(root->rotation() * glm::angleAxis(steer, rt::Vec3::up) *
                      glm::angleAxis(roll, rt::Vec3::right));
}

}  // namespace

void WheelSuspensionViewSync::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    // Without this, the first frame after attaching again would count the whole move since the old
    // poses as travel.
    hasLastPose = false;
}

void WheelSuspensionViewSync::UpdateMotion(float elapseSeconds) {
    const WheelSetEntity& owner = *OwnerEntityType();
    const rt::Transform* body = OwnerTransform();
    const auto controllers = Controllers(owner);
    const rt::Vector3 forward = body->rotation() * rt::Vec3::forward;
    const rt::Vector3 bodyPosition = body->position();

    if (hasLastPose) {
        for (int i = 0; i < kWheelCount; ++i) {
            // Half a metre forward on a wheel of radius 0.5 adds 1 rad.
            const rt::Vector3 travel = RootPosition(controllers[i]) - lastRootPositions[i];
            const float radius = controllers[i]->Wheel().Radius();
            rollAngles[i] = WheelViewMotion::WrapAngle(
                rollAngles[i] + WheelViewMotion::RollAngle(travel, forward, radius));
        }
        const rt::Vector3 frontAxle = (RootPosition(controllers[0]) + RootPosition(controllers[1])) * 0.5f;
        const rt::Vector3 rearAxle = (RootPosition(controllers[2]) + RootPosition(controllers[3])) * 0.5f;
        const float wheelbase = glm::dot(frontAxle - rearAxle, forward);
        const float distance = glm::dot(bodyPosition - lastBodyPosition, forward);
        const float turn = WheelViewMotion::HeadingChange(lastBodyForward, forward);
        if (const auto wanted = WheelViewMotion::SteerAngle(turn, distance, wheelbase))
            steerAngle = WheelViewMotion::FollowSteer(steerAngle, *wanted, elapseSeconds);
    }
    // Stored on the first frame too, and only after the old values have been used, so that the
    // next frame has a pose to compare with.
    for (int i = 0; i < kWheelCount; ++i) lastRootPositions[i] = RootPosition(controllers[i]);
    lastBodyPosition = bodyPosition;
    lastBodyForward = forward;
    hasLastPose = true;
}

void WheelSuspensionViewSync::OnEntityLateUpdate(float elapseSeconds, float /*realElapseSeconds*/) {
    UpdateMotion(elapseSeconds);
    const WheelSetEntity& owner = *OwnerEntityType();
    const auto controllers = Controllers(owner);
    const auto views = Views(owner);
    for (int i = 0; i < kWheelCount; ++i) {
        const bool front = i < 2;
        PlaceView(views[i], controllers[i], front ? steerAngle : 0.0f, rollAngles[i]);
    }
}

}  // namespace Game
