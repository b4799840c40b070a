/*
 * Drives the bus through whole level loads and checks where it stands, what is attached to it and
 * when the race counts as lost. A test builds a level, steps a frame so the scene is running, and
 * only then loads the bus, which takes its place and route from the current scene. Tests that go
 * through several levels hide the bus or destroy the old roots before building again, since bus
 * and system outlive a scene. The win flag is often set true beforehand so that a reset to false
 * can be seen.
 */
#include "level/level_bus_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bus/bus_fix_on_route.h"
#include "bus/bus_leave_world_check.h"
#include "bus/bus_light.h"
#include "bus/bus_player_control_input.h"
#include "bus/bus_speed_meter.h"
#include "bus/bus_to_target_distance.h"
#include "core/events/on_player_reach_finish_line_event_args.h"
#include "core/framework.h"
#include "entity/entity_utility.h"
#include "level/bus_route_finder.h"
#include "level/level_world.h"
#include "level/scene_manager.h"
#include "npc/car_element.h"
#include "platform/framework/event_manager.h"
#include "platform/physics/physics_layers.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/splines/spline.h"
#include "support/task_error.h"
#include "vehicle/wheel_bottom_out_handle.h"
#include "vehicle/wheel_controller.h"
#include "vehicle/wheel_suspension_view_sync.h"

namespace Game {
namespace {

using LevelBusSystemTest = test::LevelWorld;

constexpr float kTolerance = 1e-4f;

// Compares axis by axis, so a failure names the axis that is off, though it points to this helper
// and not to the calling test.
void ExpectNear(const rt::Vector3& actual, const rt::Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

// The standing components, each attached once the bus is ready.
std::vector<int> ReadyComponentIds() {
    // BusLeaveWorldCheck is not in this list; the test on leaving the world adds a ground and
    // asserts that component itself.
    return {BusPlayerControlInput::UniqueId(),   BusSpeedMeter::UniqueId(),  WheelBottomOutHandle::UniqueId(),
            WheelSuspensionViewSync::UniqueId(), BusRouteFinder::UniqueId(), BusFixOnRoute::UniqueId(),
            BusToTargetDistance::UniqueId(),     BusLight::UniqueId()};
}

TEST_F(LevelBusSystemTest, LoadingPlacesTheBusAtTheSpawnPointReadyToDrive) {
    BuildLevel({{{"Ann"}, 100, 150}}, 10, 30);
    // Stands for a flag left over from an earlier race. Without it, the check that loading clears
    // the flag could pass on a value that was false all along.
    busSystem->WinOrLose = true;
    Step();

    PlayerBusEntity* bus = LoadBus();

    ASSERT_NE(bus, nullptr);
    const rt::Transform* spawn = SceneManager::Current()->SpawnPoint();
    ExpectNear(bus->transform()->position(), spawn->position());
    // The dot product of two unit quaternions is the cosine of half the angle between them, so 1
    // means the same rotation. A tolerance of 1e-4 lets through about 1.6 degrees.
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
    // The offsets are in the spawn point's own space, 0.25 m down and 1.6 m ahead or behind. For
    // an unrotated, unscaled spawn at z = 10 the axles would be at z = 11.6 and 8.4.
    ExpectNear(fix->FrontAxlePoint(), spawn->TransformPoint({0, -0.25f, 1.6f}));
    ExpectNear(fix->RearAxlePoint(), spawn->TransformPoint({0, -0.25f, -1.6f}));
}

TEST_F(LevelBusSystemTest, TheNextLevelReusesThePooledBusAtItsSpawnWithFreshComponents) {
    std::vector<rt::GameObject*> first = BuildLevel({{{"Ann"}, 100, 150}}, 10);
    Step();
    PlayerBusEntity* bus = LoadBus();
    // A marker on the old component: reading 0 after the reload shows that the count did not
    // survive with the pooled bus.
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

    // The same pointer proves that the bus was reused, which gives the checks below their meaning:
    // position, flag, tap count and route must all be renewed on an old object.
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

    // The bus is hidden, not destroyed, so the pointer taken above can still be asked whether it
    // is available.
    busSystem->RemoveSelf();

    EXPECT_FALSE(bus->Available());
    EXPECT_EQ(busSystem->PlayerBusEntity(), nullptr);
    EXPECT_EQ(LevelBusSystem::Get(), nullptr);
}

// The level's colliders bound the world: a bus that falls below them or drives out past their edge has
// left it and loses the race, once; one inside plays on.
TEST_F(LevelBusSystemTest, ABusThatLeavesTheWorldLosesTheRace) {
    struct Case {
        const char* name;
        rt::Vector3 moveTo;  // m, world
        bool lost;
    };
    // The ground added below spans x = -20 to 20 and y = -1 to 0. The side cases stop 1 m short of
    // the edge margin and 1 m beyond it; the fallen bus is at y = -1.5 less the fall margin, 0.5 m
    // past the limit measured from the ground's underside.
    const Case cases[] = {
        {"on the ground", {0, 1, 150}, false},
        {"just past the edge", {20 + BusLeaveWorldCheck::kEdgeMargin - 1, 1, 150}, false},
        {"fallen through", {0, -0.5f - BusLeaveWorldCheck::kFallMargin - 1, 150}, true},
        {"driven off the side", {20 + BusLeaveWorldCheck::kEdgeMargin + 1, 1, 150}, true},
        {"driven past the end", {0, 1, 410 + BusLeaveWorldCheck::kEdgeMargin + 1}, true},
    };
    std::vector<rt::GameObject*> level;
    // Static because the handler below captures nothing and so could not reach an ordinary local.
    // It keeps its value between cases, hence the reset in the loop.
    static int finishes = 0;
    rt::EventManager* events = Game::Framework::EventComponent();
    // The unary plus turns the lambda into a plain function pointer, and the same handler is later
    // passed to Unsubscribe.
    const rt::EventHandler onFinish = +[](void*, rt::GameEventArgs&) { ++finishes; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (rt::GameObject* root : level) rt::Object::Destroy(root);
        Step();
        level = BuildLevel({{{"Ann"}, 100, 150}});
        // Ground 40 m wide, from z = -10 to 410, its top at y = 0.
        rt::GameObject* ground = scene->CreateGameObject("Ground");
        ground->SetLayer(rt::Layers::Ground);
        ground->transform()->SetPosition({0, -0.5f, 200});
        ground->AddComponent<rt::BoxCollider>()->SetSize({40, 1, 420});
        level.push_back(ground);
        Step();
        PlayerBusEntity* bus = LoadBus();
        ASSERT_TRUE(bus->ContainComponent(BusLeaveWorldCheck::UniqueId()));
        // Set after LoadBus, because loading clears the flag. From here only a lost race should
        // turn it false.
        busSystem->WinOrLose = true;
        finishes = 0;
        events->Subscribe(OnPlayerReachFinishLineEventArgs::UniqueId(), onFinish);

        // The route fix would put a bus beside the road back onto it; watched here is the bus alone.
        bus->RemoveComponent(BusFixOnRoute::UniqueId());
        bus->transform()->SetPosition(c.moveTo);
        // Ten frames rather than one, so that a loss reported again on a later frame would push
        // the count past 1.
        Step(10);

        EXPECT_EQ(finishes, c.lost ? 1 : 0);
        EXPECT_EQ(busSystem->WinOrLose, !c.lost);
        // A lost race also takes the check off the bus, while a bus still inside the bounds keeps
        // being watched.
        EXPECT_EQ(bus->ContainComponent(BusLeaveWorldCheck::UniqueId()), !c.lost);
        // The handler goes before the next case subscribes it again; left in place, one finish
        // could be counted twice.
        events->Unsubscribe(OnPlayerReachFinishLineEventArgs::UniqueId(), onFinish);
        EntityUtility::HideEntity(bus);
    }
}

// A level whose data the bus cannot play ends its load with an error naming the scene file, the object
// and the field.
TEST_F(LevelBusSystemTest, ABrokenLevelEndsTheLoadNamingTheFault) {
    struct Case {
        const char* name;
        std::function<void(std::vector<rt::GameObject*>&)> breakIt;
        const char* named;
    };
    const Case cases[] = {
        {"a one-point route",
         [](std::vector<rt::GameObject*>& roots) {
             // A single point leaves the route no length to drive along. This case looks only for
             // the scene folder in the error, while the others expect the object and field.
             roots[1]->GetComponent<rt::Spline>()->SetPoints({rt::SplinePoint{}});
         },
         "Assets/Game/Scene/"},
        {"a lane counting down from below 0",
         [](std::vector<rt::GameObject*>& roots) { roots[3]->GetComponent<CarElement>()->SetSpawnTime(-1); },
         "object 'Lane' component CarElement: field 'spawnTime'"},
        {"a stop without passengers",
         [](std::vector<rt::GameObject*>& roots) {
             // Child 0 of the route object is its first stop, the 'Route/Stop1' of the expected
             // text.
             roots[1]->transform()->GetChild(0)->gameObject()->GetComponent<BusTarget>()->NpcName.clear();
         },
         "object 'Route/Stop1' component BusTarget: field 'NpcName'"},
        {"an object of scale 0",
         [](std::vector<rt::GameObject*>& roots) {
             // One zero axis is enough to break the level, as it flattens the object and leaves
             // its transform without an inverse.
             roots[0]->transform()->SetLocalScale({1, 1, 0});
         },
         "object 'Level': field 'scale'"},
    };
    std::vector<rt::GameObject*> level;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (rt::GameObject* root : level) rt::Object::Destroy(root);
        Step();
        level = BuildLevel({{{"Ann"}, 100, 150}});
        // The damage is done before the new level's first step, so no frame runs on the intact
        // data.
        c.breakIt(level);
        Step();
        rt::Task<void> load = busSystem->LoadAsync();
        // Waits at most 30 frames; a load that never ends then fails the assertion below instead
        // of hanging the test.
        for (int frame = 0; frame < 30 && !load.IsCompleted(); ++frame) Step();
        ASSERT_TRUE(load.IsFaulted());
        EXPECT_NE(test::ErrorOf(load).find(c.named), std::string::npos) << test::ErrorOf(load);
    }
}

}  // namespace
}  // namespace Game
