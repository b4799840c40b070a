#pragma once

#include <functional>
#include <memory>
#include <span>
#include <type_traits>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics/raycast_batch.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene_loader/component_field_reader.h"
#include "platform/scene_loader/object_ref.h"
#include "vehicle/suspension.h"
#include "vehicle/wheel.h"

namespace rt {
class Transform;
}  // namespace rt

namespace Game {

// A ray-cast wheel on the wheel's root point under the bus body. Every physics step (FixedUpdate,
// before the world step, while enabled) it finds the ground inside its circle with a batch of rays
// across the wheel, sets its spring length from how deep the rim sits, and pushes the body at the root
// along the ground normal with the spring and damper force. Airborne, the spring recoils towards full
// length and, once there, hangs the wheel's mass on the body. No tyre friction, spin or steering: the
// engine component drives the body. Reads the body's pose and velocity; writes forces to the body and
// its own state, which other components read in later steps.
//
// Set the body and the suspension setting before the first Start; the ray buffers are made there.
class WheelController : public rt::Component {
public:
    // Receives the suspension force (N, world) and its application point instead of the body.
    using SuspensionForceApplyFunction =
        std::function<void(const rt::Vector3& applyPoint, const rt::Vector3& force)>;

    rt::Transform* CacheTransform() const { return cacheTransform; }
    const Game::Wheel& Wheel() const { return wheel; }
    const Game::Suspension& Suspension() const { return suspension; }
    float SuspensionForcePercent() const { return suspensionForcePercent; }
    // Centre of the wheel (world), predicted one step ahead for display after each physics step.
    const rt::Vector3& WheelPosition() const { return wheelPosition; }
    bool IsGrounded() const { return isGrounded; }
    bool IsBottomOut() const { return suspension.springBottomOut; }
    const rt::Vector3& RootPosition() const { return rootPosition; }
    // The last ground met; kept while airborne.
    const rt::Vector3& GroundPoint() const { return groundPoint; }
    const rt::Vector3& GroundNormal() const { return groundNormal; }

    int WheelRayTargetLayerMask() const { return wheel.RaycastLayerMask(); }
    void SetWheelRayTargetLayerMask(int mask) { wheel.SetRaycastLayerMask(mask); }
    const SuspensionForceApplyFunction& SuspensionForceApplyOverride() const {
        return suspensionForceApplyOverride;
    }
    void SetSuspensionForceApplyOverride(SuspensionForceApplyFunction callback) {
        suspensionForceApplyOverride = std::move(callback);
    }

    // Named in the bus prefab ("parentRigidbody": "" for the root's body) or set by whoever builds the
    // bus; null once the body is destroyed.
    rt::Rigidbody* ParentRigidbody() const { return parentRigidbody.Get(); }
    void SetParentRigidbody(rt::Rigidbody* body) { parentRigidbody = body; }
    void SetWheel(const Game::Wheel& value) { wheel = value; }
    Game::Suspension& MutableSuspension() { return suspension; }

    // Casts this step's rays from the current wheel position and updates the ground point, normal and
    // IsGrounded. Only after Start (the ray buffers are made there).
    void GroundDetectUpdate();

    // The ray buffer as last filled (for debug drawing and checks); empty before Start.
    std::span<const rt::RaycastCommand> RaycastCommands() const;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        // The body is a reference within the prefab; plain record readers have no objects to resolve.
        if constexpr (std::is_same_v<Visitor, rt::ComponentFieldReader>) {
            v.Field("parentRigidbody", parentRigidbody);
        }
        v.Field("wheel", wheel);
        v.Field("suspension", suspension);
    }

protected:
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void UpdateWheelFrame();
    void SuspensionUpdate();
    void ApplyWheelWeight();
    void PredictWheelPosition();

    float deltaTime = 0;       // last frame time (s)
    float fixedDeltaTime = 0;  // physics step being run (s)
    rt::Transform* cacheTransform = nullptr;
    rt::ObjectRef<rt::Rigidbody> parentRigidbody;
    Game::Wheel wheel;
    Game::Suspension suspension;
    float suspensionForcePercent = 1;
    rt::Vector3 wheelPosition{0, 0, 0};
    bool isGrounded = false;
    SuspensionForceApplyFunction suspensionForceApplyOverride;
    // Ray commands and results, `raycastCount` entries, made at Start and reused every step.
    std::unique_ptr<rt::Physics::RaycastBatch> raycastBatch;
    rt::Quaternion upRotationOffset = rt::IdentityRotation();  // body up to wheel up
    rt::Vector3 wheelForward{0, 0, 1};
    rt::Vector3 wheelUp{0, 1, 0};
    rt::Vector3 wheelRight{1, 0, 0};
    rt::Vector3 rootPosition{0, 0, 0};
    rt::Vector3 offsetToParentRigidbody{0, 0, 0};          // root from body origin, body axes (m)
    rt::Quaternion bodyRotation = rt::IdentityRotation();  // R of the current step
    rt::Vector3 groundPoint{0, 0, 0};
    rt::Vector3 groundNormal{0, 0, 0};
};

}  // namespace Game
