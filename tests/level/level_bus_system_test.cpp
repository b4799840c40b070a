#include "level/level_bus_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "bus/bus_fix_on_route.h"
#include "bus/bus_light.h"
#include "bus/bus_player_control_input.h"
#include "bus/bus_speed_meter.h"
#include "bus/bus_to_target_distance.h"
#include "entity/entity_utility.h"
#include "level/bus_route_finder.h"
#include "level/level_world.h"
#include "level/scene_manager.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/wheel_bottom_out_handle.h"
#include "vehicle/wheel_controller.h"
#include "vehicle/wheel_suspension_view_sync.h"

namespace Game {
namespace {

using LevelBusSystemTest = test::LevelWorld;

constexpr float kTolerance = 1e-4f;

void ExpectNear(const rt::Vector3& actual, const rt::Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

// The standing components, each attached once the bus is ready.
std::vector<int> ReadyComponentIds() {
    return {BusPlayerControlInput::UniqueId(),   BusSpeedMeter::UniqueId(),  WheelBottomOutHandle::UniqueId(),
            WheelSuspensionViewSync::UniqueId(), BusRouteFinder::UniqueId(), BusFixOnRoute::UniqueId(),
            BusToTargetDistance::UniqueId(),     BusLight::UniqueId()};
}

TEST_F(LevelBusSystemTest, LoadingPlacesTheBusAtTheSpawnPointReadyToDrive) {
    BuildLevel({{{"Ann"}, 100, 150}}, 10, 30);
    busSystem->WinOrLose = true;
    Step();

    PlayerBusEntity* bus = LoadBus();

    ASSERT_NE(bus, nullptr);
    const rt::Transform* spawn = SceneManager::Current()->SpawnPoint();
    ExpectNear(bus->transform()->position(), spawn->position());
    EXPECT_NEAR(glm::dot(bus->transform()->rotation(), spawn->rotation()), 1.0f, kTolerance);
    EXPECT_NE(bus->PlayerBusSetting(), nullptr);
    for (WheelController* wheel : bus->AllWheelControllers()) {
        EXPECT_TRUE(wheel->enabled());
        EXPECT_NE(wheel->Suspension().SuspensionSetting(), nullptr);
    }
    EXPECT_TRUE(bus->Rigidbody()->isKinematic());
    EXPECT_FALSE(busSystem->WinOrLose);
    for (int id : ReadyComponentIds()) EXPECT_TRUE(bus->ContainComponent(id)) << id;
    // The axle points come from the wheels as placed at the spawn point, so placing came first.
    const auto* fix = bus->GetComponent<BusFixOnRoute>(BusFixOnRoute::UniqueId());
    ExpectNear(fix->FrontAxlePoint(), spawn->TransformPoint({0, -0.25f, 1.6f}));
    ExpectNear(fix->RearAxlePoint(), spawn->TransformPoint({0, -0.25f, -1.6f}));
}

TEST_F(LevelBusSystemTest, TheNextLevelReusesThePooledBusAtItsSpawnWithFreshComponents) {
    std::vector<rt::GameObject*> first = BuildLevel({{{"Ann"}, 100, 150}}, 10);
    Step();
    PlayerBusEntity* bus = LoadBus();
    bus->GetComponent<BusPlayerControlInput>(BusPlayerControlInput::UniqueId())->TapCount = 7;
    busSystem->WinOrLose = true;  // the level was won

    // The next-level flow: hide the bus, unload the scene, load the next one, show the bus again.
    EntityUtility::HideEntity(bus);
    for (rt::GameObject* root : first) rt::Object::Destroy(root);
    Step();
    ASSERT_EQ(SceneManager::Current(), nullptr);
    std::vector<rt::GameObject*> second = BuildLevel({{{"Bob"}, 100, 150}}, 40);
    Step();
    PlayerBusEntity* again = LoadBus();

    EXPECT_EQ(again, bus);
    ExpectNear(again->transform()->position(), {0, 0, 40});
    EXPECT_FALSE(busSystem->WinOrLose);
    const auto* control = again->GetComponent<BusPlayerControlInput>(BusPlayerControlInput::UniqueId());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->TapCount, 0);
    const auto* finder = again->GetComponent<BusRouteFinder>(BusRouteFinder::UniqueId());
    ASSERT_NE(finder, nullptr);
    EXPECT_EQ(finder->CurrentBusRoute(), second[1]->GetComponent<BusRoute>());
}

TEST_F(LevelBusSystemTest, DisablingHidesTheBusAndForgetsIt) {
    BuildLevel({{{"Ann"}, 100, 150}});
    Step();
    PlayerBusEntity* bus = LoadBus();

    busSystem->RemoveSelf();

    EXPECT_FALSE(bus->Available());
    EXPECT_EQ(busSystem->PlayerBusEntity(), nullptr);
    EXPECT_EQ(LevelBusSystem::Get(), nullptr);
}

}  // namespace
}  // namespace Game
