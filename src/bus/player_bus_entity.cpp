/*
 * Prepares the bus for driving and ends the drive at its first crash. One-time setup adjusts the
 * body and gathers the wheels into lists, while each showing resets what the last crash changed.
 * Settings load asynchronously and only fill gaps, so the drivability check belongs after them. A
 * contact records what was hit and where, then clears the components that drive the bus.
 */
#include "bus/player_bus_entity.h"

#include <fmt/format.h>

#include <array>
#include <memory>
#include <string>

#include "bus/bus_auto_to_target.h"
#include "bus/bus_collision.h"
#include "bus/bus_engine.h"
#include "bus/bus_go_to_end_point.h"
#include "bus/bus_to_target_distance.h"
#include "bus/player_bus_setting.h"
#include "data/asset_path_utility.h"
#include "data/resource_utility.h"
#include "entity/load_check.h"
#include "level/level_bus_system.h"
#include "npc/car_entity.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collision.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/wheel_controller.h"
#include "vehicle/wheel_suspension_setting.h"

namespace Game {

// Defaulted here because the header only forward-declares the component types that componentBlocks
// is built from; in this file they are complete.
PlayerBusEntity::PlayerBusEntity() = default;
PlayerBusEntity::~PlayerBusEntity() = default;

void PlayerBusEntity::SetWheelControllers(WheelController* frontLeft, WheelController* frontRight,
                                          WheelController* rearLeft, WheelController* rearRight) {
    frontLeftWheelController = frontLeft;
    frontRightWheelController = frontRight;
    rearLeftWheelController = rearLeft;
    rearRightWheelController = rearRight;
}

void PlayerBusEntity::SetWheelViews(rt::Transform* frontLeft, rt::Transform* frontRight,
                                    rt::Transform* rearLeft, rt::Transform* rearRight) {
    frontLeftWheelView = frontLeft;
    frontRightWheelView = frontRight;
    rearLeftWheelView = rearLeft;
    rearRightWheelView = rearRight;
}

void PlayerBusEntity::OnInit(void* userData) {
    WheelSetEntity::OnInit(userData);
    // Adds to the present centre instead of replacing it, so it must run once per instance: with
    // an offset of -0.5 in y, a centre at 0 moves to -0.5, and a second run would take it to -1.
    if (rt::Rigidbody* body = rigidbody.Get())
        body->SetCenterOfMass(body->centerOfMass() + centerOfMassOffset);
    // The lists copy plain pointers at this moment; a wheel set after initialisation does not
    // appear in them.
    frontWheelControllers = {FrontLeftWheelController(), FrontRightWheelController()};
    rearWheelController = {RearLeftWheelController(), RearRightWheelController()};
    // Front pair first, then the rear, which gives the same order as WheelAt's indices 0 to 3.
    allWheelControllers = frontWheelControllers;
    allWheelControllers.insert(allWheelControllers.end(), rearWheelController.begin(),
                               rearWheelController.end());
}

void PlayerBusEntity::OnShow(void* userData) {
    WheelSetEntity::OnShow(userData);
    // Lets OnCollisionEnter act again. The car and contact point of the last crash stay as they
    // were.
    isCollision = false;
    for (const auto& collider : wheelColliders) {
        if (collider) collider->SetEnabled(false);
    }
    if (LevelBusSystem* system = LevelBusSystem::Get()) system->WinOrLose = false;
}

rt::Task<void> PlayerBusEntity::LoadSettingAssetsAsync() {
    // The bus may be destroyed while a load runs; then the rest is dropped.
    const rt::WeakRef<PlayerBusEntity> self(this);
    // A setting supplied in code takes precedence over the path, and an empty path leaves the
    // setting null without an error.
    if (playerBusSetting == nullptr && !playerBusSettingPath.empty()) {
        const auto* setting =
            co_await ResourceUtility::LoadAssetAsync<Game::PlayerBusSetting>(playerBusSettingPath);
        // After the wait `this` may be gone, so no member may be touched before this test.
        if (self.Get() == nullptr) co_return;
        playerBusSetting = setting;
    }
    for (int i = 0; i < 4; ++i) {
        WheelController* controller = WheelAt(i);
        if (controller == nullptr || controller->Suspension().SuspensionSetting() != nullptr) continue;
        // A local copy, so the path stays valid during the wait even if the wheel is destroyed.
        const std::string path = controller->Suspension().SuspensionSettingPath();
        if (path.empty()) continue;
        const auto* setting = co_await ResourceUtility::LoadAssetAsync<WheelSuspensionSetting>(path);
        if (self.Get() == nullptr) co_return;
        // Looks the wheel up again, since it may have gone during the load while the bus remained;
        // the pointer taken before the wait could dangle.
        if (WheelController* still = WheelAt(i)) still->MutableSuspension().SetSuspensionSetting(setting);
    }
}

void PlayerBusEntity::CheckDrivable(const std::string& file) const {
    // The runtime raises a mass of 0 or less to a tiny floor, under which no force moves the bus sanely.
    constexpr float kLeastMass = 1e-6f;  // kg
    const rt::Rigidbody* body = Rigidbody();
    // Comparing with 0 would miss a mass the runtime has already raised, so the test allows for
    // the small floor.
    if (body != nullptr && body->mass() <= kLeastMass) {
        throw LoadCheck::Fault(file, LoadCheck::ObjectPath(*body->gameObject(), gameObject()), "Rigidbody",
                               "mass", "a bus needs a mass above 0 kg");
    }
    // Tests only a setting that is present; a bus whose setting is still null passes.
    if (playerBusSetting != nullptr &&
        playerBusSetting->EngineParameter().EngineForceCurve().keys().empty()) {
        throw rt::SceneLoadError(
            fmt::format("{0}: field 'engineParameter.engineForceCurve': no key; the "
                        "engine has no force without one",
                        AssetPathUtility::GetCommonAssetPath(playerBusSettingPath)));
    }
}

// The index is not checked, so callers must stay within 0 to 3.
WheelController* PlayerBusEntity::WheelAt(int index) const {
    const std::array<WheelController*, 4> wheels = {FrontLeftWheelController(), FrontRightWheelController(),
                                                    RearLeftWheelController(), RearRightWheelController()};
    return wheels[static_cast<std::size_t>(index)];
}

void PlayerBusEntity::OnCollisionEnter(const rt::Collision& collision) {
    // Further contacts of the same crash stop here until the next OnShow, so the first one decides
    // the car and the point.
    if (isCollision) return;
    isCollision = true;
    // Car colliders may sit on a child of the car's root, where its logic is.
    carEntity = collision.gameObject != nullptr
                    ? collision.gameObject->GetComponentInParent<Game::CarEntity>()
                    : nullptr;
    // A report without contact points leaves the previous position in place.
    if (collision.contactCount() > 0) collisionPos = collision.GetContact(0).point;
    // The car and point are stored first, so they are ready when BusCollision is attached.
    // RemoveAllComponents must follow: it drops the driving components and BusCollision with them,
    // whereas the reverse order would leave BusCollision on the bus.
    AddComponent(std::make_shared<BusCollision>());
    RemoveAllComponents();
}

}  // namespace Game
