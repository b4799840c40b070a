#pragma once

#include <string>
#include <vector>

#include "entity/entity_component_pool.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/rendering/animator.h"
#include "platform/rendering/mesh_renderer.h"
#include "platform/rendering/particle_system.h"
#include "platform/scene_loader/object_ref.h"
#include "platform/tasks/task.h"
#include "vehicle/wheel_controller.h"
#include "vehicle/wheel_set.h"

namespace rt {
struct Collision;
}  // namespace rt

namespace Game {

class BusAutoToTarget;
class BusEngine;
class BusGoToEndPoint;
class BusToTargetDistance;
class CarEntity;
class PlayerBusSetting;

// The player's bus: the logic on the root of the bus asset ("Bus/Bus01"), which carries the body, the
// four ray-cast wheels and their visible models, the animator, the body renderer and the tuning. All
// driving is done by entity components the level attaches; the entity itself only keeps the
// references, applies the centre-of-mass offset once per instance, and handles the first collision of
// each showing (physics contact report, after the step) by attaching the crash component and then
// dropping every component.
//
// The contact reaches OnCollisionEnter because the logic sits on the body's own object; the bus
// layer meets traffic cars only, so every contact is a crash into a car.
class PlayerBusEntity : public WheelSetEntity {
public:
    PlayerBusEntity();
    ~PlayerBusEntity() override;

    rt::Rigidbody* Rigidbody() const override { return rigidbody.Get(); }
    // Where engine, brake and automatic-drive forces are applied.
    rt::Transform* EngineForcePoint() const { return engineForcePoint.Get(); }
    // Null until set (LoadSettingAssetsAsync, or SetPlayerBusSetting by whoever builds the bus).
    const Game::PlayerBusSetting* PlayerBusSetting() const { return playerBusSetting; }
    void SetPlayerBusSetting(const Game::PlayerBusSetting* setting) { playerBusSetting = setting; }
    // Game-relative path of the setting asset, as written in the bus asset.
    const std::string& PlayerBusSettingPath() const { return playerBusSettingPath; }

    WheelController* FrontLeftWheelController() const override { return frontLeftWheelController.Get(); }
    WheelController* FrontRightWheelController() const override { return frontRightWheelController.Get(); }
    WheelController* RearLeftWheelController() const override { return rearLeftWheelController.Get(); }
    WheelController* RearRightWheelController() const override { return rearRightWheelController.Get(); }
    rt::Transform* FrontLeftWheelView() const override { return frontLeftWheelView.Get(); }
    rt::Transform* FrontRightWheelView() const override { return frontRightWheelView.Get(); }
    rt::Transform* RearLeftWheelView() const override { return rearLeftWheelView.Get(); }
    rt::Transform* RearRightWheelView() const override { return rearRightWheelView.Get(); }
    // Filled at initialisation: front-left, front-right / rear-left, rear-right / all four.
    const std::vector<WheelController*>& FrontWheelControllers() const { return frontWheelControllers; }
    const std::vector<WheelController*>& RearWheelController() const { return rearWheelController; }
    const std::vector<WheelController*>& AllWheelControllers() const override { return allWheelControllers; }
    // Its bool "Show" is true while the player touches the screen.
    rt::Animator* BusAni() const { return busAni.Get(); }
    // A marker point on the bus; nothing in the game reads it.
    rt::Transform* FireRayPoint() const { return fireRayPoint.Get(); }
    // World point of the first contact of the last crash; kept until the next one.
    const rt::Vector3& CollisionPos() const { return collisionPos; }
    // The traffic car of the last crash (null when the other object was no car).
    Game::CarEntity* CarEntity() const { return carEntity; }
    // A crash has been handled since the bus was last shown.
    bool IsCollision() const { return isCollision; }
    // Body renderer; its material's emission is the brake light.
    rt::MeshRenderer* BusMeshRender() const { return busMeshRenderer.Get(); }
    // Solid wheel shapes: off while the ray wheels drive, on after a crash.
    const std::vector<rt::ObjectRef<rt::MeshCollider>>& WheelColliders() const { return wheelColliders; }
    // The puff and sparks played at the contact point of a crash (with its child systems); absent
    // from an asset that names none.
    rt::ParticleSystem* CrashEffect() const { return crashEffect.Get(); }

    // Once per new instance: base initialisation, the centre-of-mass offset, the wheel lists.
    void OnInit(void* userData) override;
    // Every showing: base show, no crash handled yet, wheel colliders off, the level not won.
    void OnShow(void* userData) override;

    // Loads the bus setting and every wheel's suspension setting by the paths the bus asset names,
    // each only while still unset. Ends with the loader's error when a load fails.
    rt::Task<void> LoadSettingAssetsAsync();

    // Throws a rt::SceneLoadError naming `file` (the bus asset) when the bus cannot drive: a body
    // without a positive mass, or tuning whose engine force curve has no key. Call once the setting
    // assets are loaded.
    void CheckDrivable(const std::string& file) const;

    // The body, the force point, the four wheels and their views are required: the components the
    // level attaches use them unchecked, so a bus asset without one fails to load rather than crash
    // at the first touch. The animator, the renderer, the marker point and the wheel shapes may be
    // left out (their users do without).
    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.RequiredField("rigidbody", rigidbody);
        v.Field("centerOfMassOffset", centerOfMassOffset);
        v.RequiredField("engineForcePoint", engineForcePoint);
        v.Field("playerBusSettingPath", playerBusSettingPath);
        v.RequiredField("frontLeftWheelController", frontLeftWheelController);
        v.RequiredField("frontRightWheelController", frontRightWheelController);
        v.RequiredField("rearLeftWheelController", rearLeftWheelController);
        v.RequiredField("rearRightWheelController", rearRightWheelController);
        v.RequiredField("frontLeftWheelView", frontLeftWheelView);
        v.RequiredField("frontRightWheelView", frontRightWheelView);
        v.RequiredField("rearLeftWheelView", rearLeftWheelView);
        v.RequiredField("rearRightWheelView", rearRightWheelView);
        v.Field("busAni", busAni);
        v.Field("fireRayPoint", fireRayPoint);
        v.Field("busMeshRenderer", busMeshRenderer);
        v.Field("wheelColliders", wheelColliders);
        v.Field("crashEffect", crashEffect);
    }

    // Fields a bus built in code sets (tests and tools); the asset sets them through VisitFields.
    void SetRigidbody(rt::Rigidbody* body) { rigidbody = body; }
    void SetCenterOfMassOffset(const rt::Vector3& offset) { centerOfMassOffset = offset; }
    void SetEngineForcePoint(rt::Transform* point) { engineForcePoint = point; }
    void SetWheelControllers(WheelController* frontLeft, WheelController* frontRight,
                             WheelController* rearLeft, WheelController* rearRight);
    void SetWheelViews(rt::Transform* frontLeft, rt::Transform* frontRight, rt::Transform* rearLeft,
                       rt::Transform* rearRight);
    void SetBusAni(rt::Animator* animator) { busAni = animator; }
    void SetBusMeshRenderer(rt::MeshRenderer* renderer) { busMeshRenderer = renderer; }
    void AddWheelCollider(rt::MeshCollider* collider) { wheelColliders.emplace_back(collider); }
    void SetCrashEffect(rt::ParticleSystem* effect) { crashEffect = effect; }

protected:
    void OnCollisionEnter(const rt::Collision& collision) override;

private:
    // Front-left, front-right, rear-left, rear-right by index 0..3; null where the asset names none.
    WheelController* WheelAt(int index) const;

    rt::ObjectRef<rt::Rigidbody> rigidbody;
    rt::Vector3 centerOfMassOffset{0, 0, 0};  // m, body axes
    rt::ObjectRef<rt::Transform> engineForcePoint;
    std::string playerBusSettingPath;
    const Game::PlayerBusSetting* playerBusSetting = nullptr;
    rt::ObjectRef<WheelController> frontLeftWheelController;
    rt::ObjectRef<WheelController> frontRightWheelController;
    rt::ObjectRef<WheelController> rearLeftWheelController;
    rt::ObjectRef<WheelController> rearRightWheelController;
    rt::ObjectRef<rt::Transform> frontLeftWheelView;
    rt::ObjectRef<rt::Transform> frontRightWheelView;
    rt::ObjectRef<rt::Transform> rearLeftWheelView;
    rt::ObjectRef<rt::Transform> rearRightWheelView;
    std::vector<WheelController*> frontWheelControllers;
    std::vector<WheelController*> rearWheelController;
    std::vector<WheelController*> allWheelControllers;
    rt::ObjectRef<rt::Animator> busAni;
    rt::ObjectRef<rt::Transform> fireRayPoint;
    rt::Vector3 collisionPos{0, 0, 0};
    Game::CarEntity* carEntity = nullptr;
    bool isCollision = false;
    rt::ObjectRef<rt::MeshRenderer> busMeshRenderer;
    std::vector<rt::ObjectRef<rt::MeshCollider>> wheelColliders;
    rt::ObjectRef<rt::ParticleSystem> crashEffect;
    // Room for the components swapped in at every stop (engine off and on, hand-over, drive-off,
    // distance to the next stop).
    ComponentBlockReservation<BusEngine, BusAutoToTarget, BusGoToEndPoint, BusToTargetDistance>
        componentBlocks;
};

}  // namespace Game
