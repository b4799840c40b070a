/*
 * Holds the bus on the route's spline like a bead on a wire. Attaching stores the middle of each
 * axle in local space; each physics step then moves the body onto the spline, turns it along the
 * road between the axles and redirects its horizontal velocity. The road direction found on the
 * way stays in preferForward, along which BusEngine and BusAutoToTarget push.
 */
#include "bus/bus_fix_on_route.h"

#include "core/game_utility.h"
#include "level/bus_route.h"
#include "level/bus_route_finder.h"
#include "platform/engine/transform.h"
#include "platform/physics/rigidbody.h"
#include "platform/splines/spline.h"
#include "platform/splines/spline_mesh.h"
#include "vehicle/wheel_controller.h"

namespace Game {

namespace {

rt::Vector3 Midpoint(const WheelController* a, const WheelController* b) {
    return (a->transform()->position() + b->transform()->position()) * 0.5f;
}

// Below this length a direction is taken as undefined (the axles project onto the same point).
constexpr float kMinDirectionLength = 1e-5f;

}  // namespace

// Needs all four wheel controllers. The local points are taken once, so the axles can be found
// again from any later pose.
void BusFixOnRoute::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    const PlayerBusEntity& bus = *OwnerEntityType();
    const rt::Transform* transform = OwnerTransform();
    frontAxlePoint = Midpoint(bus.FrontLeftWheelController(), bus.FrontRightWheelController());
    frontAxleLocalPoint = transform->InverseTransformPoint(frontAxlePoint);
    rearAxlePoint = Midpoint(bus.RearLeftWheelController(), bus.RearRightWheelController());
    rearAxleLocalPoint = transform->InverseTransformPoint(rearAxlePoint);
}

void BusFixOnRoute::OnEntityFixedUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    const auto* finder = GetEntityComponent<BusRouteFinder>(BusRouteFinder::UniqueId());
    BusRoute* route = finder != nullptr ? finder->CurrentBusRoute() : nullptr;
    const rt::Spline* spline = route != nullptr ? route->SplineComputer() : nullptr;
    // Without a route the step changes nothing, and preferForward keeps its last value.
    if (spline == nullptr) return;

    rt::Rigidbody* body = OwnerEntityType()->Rigidbody();
    rt::Transform* transform = OwnerTransform();
    const float height = body->position().y;
    const rt::Quaternion rotation = body->rotation();
    const rt::Vector3 up = rotation * rt::Vec3::up;
    const rt::Vector3 forward = rotation * rt::Vec3::forward;

    // One shared scratch sample, overwritten by each Project call below, so whatever is needed
    // later is copied out before the next call.
    rt::SplineSample& sample = GameUtility::tempSplineSample;
    spline->Project(transform->position(), sample);
    // Only x and z come from the road; the height stays the one physics gave the body.
    body->transform()->SetPosition({sample.position.x, height, sample.position.z});
    // Moves the start of the path mesh up to the bus, so the stretch already driven is left out.
    if (rt::SplineMesh* path = route->PathGenerator()) path->SetClipFrom(sample.percent);
    preferForward = sample.forward;
    preferRight = sample.right;

    frontAxlePoint = transform->TransformPoint(frontAxleLocalPoint);
    rearAxlePoint = transform->TransformPoint(rearAxleLocalPoint);
    spline->Project(frontAxlePoint, sample);
    const rt::Vector3 frontOnRoad = sample.position;
    spline->Project(rearAxlePoint, sample);
    const rt::Vector3 axles = frontOnRoad - sample.position;

    // Take out the bus's sideways lean relative to the road between the axles.
    rt::Vector3 aimed = forward;
    // A horizontal vector square to the road. It stays zero when the axles project onto one point
    // or straight above each other, and the bus then keeps its own forward.
    const rt::Vector3 side = glm::length(axles) > kMinDirectionLength
                                 ? glm::cross(glm::normalize(axles), rt::Vec3::up)
                                 : rt::Vec3::zero;
    if (glm::length(side) > kMinDirectionLength) {
        const rt::Vector3 sideUnit = glm::normalize(side);
        // With the road along z the side is (-1, 0, 0); a forward of (0.6, 0, 0.8) has -0.6 along
        // it and becomes (0, 0, 0.8). Pitch is left in, since the side has no vertical part.
        aimed -= sideUnit * glm::dot(forward, sideUnit);
    }
    body->transform()->SetRotation(rt::LookRotation(aimed, up));

    rt::Vector3 angular = body->angularVelocity();
    // The heading was just set from the road, so leftover yaw spin would only turn the bus away
    // from it again.
    angular.y = 0;
    body->SetAngularVelocity(angular);

    const rt::Vector3 velocity = body->velocity();
    rt::Vector3 flat{velocity.x, 0, velocity.z};
    // Motion against the road is stopped rather than turned round, which would make a bus pushed
    // backwards shoot forwards.
    if (glm::dot(flat, preferForward) < 0) flat = rt::Vec3::zero;
    const float along = glm::length(flat);
    // On a level road the horizontal speed is kept and only its direction changes: (3, y, 4) on a
    // road along z becomes (0, y, 5).
    body->SetVelocity({along * preferForward.x, velocity.y, along * preferForward.z});
}

}  // namespace Game
