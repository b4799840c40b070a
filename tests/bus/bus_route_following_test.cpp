#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "bus/bus_auto_to_target.h"
#include "bus/bus_engine.h"
#include "bus/bus_fix_on_route.h"
#include "bus/bus_go_to_end_point.h"
#include "bus/bus_player_control_input.h"
#include "bus/bus_speed_meter.h"
#include "bus/bus_to_target_distance.h"
#include "bus/bus_world.h"
#include "level/bus_target.h"
#include "platform/splines/spline_mesh.h"

namespace Game {
namespace {

class BusRouteFollowingTest : public test::BusWorld {
protected:
    // The route, the bus at `position` and the route following, with the body dynamic.
    void Ready(const rt::Vector3& position, float routeYawDegrees = 0) {
        SpawnRoute();
        route->transform()->SetRotation(rt::Euler(0, routeYawDegrees, 0));
        SpawnBus(position);
        Attach<BusSpeedMeter>();
        Attach<BusRouteFinder>();
        fix = Attach<BusFixOnRoute>();
        Register();
    }

    BusFixOnRoute* fix = nullptr;
};

TEST_F(BusRouteFollowingTest, TheBusIsPutOnTheRoadAtItsOwnHeightAndTurnedAlongIt) {
    Ready({3, 0.7f, 20});
    bus->transform()->SetRotation(rt::Euler(0, 30, 0));
    StepPhysics(1);
    test::ExpectNear(Body()->position(), {0, 0.7f, 20}, 1e-3f);
    test::ExpectNear(bus->transform()->forward(), {0, 0, 1}, 1e-3f);
    test::ExpectNear(fix->PreferForward(), {0, 0, 1}, 1e-5f);
    EXPECT_NEAR(std::abs(fix->PreferRight().x), 1, 1e-5f);
    EXPECT_NEAR(route->PathGenerator()->clipFrom(), 0.1, 1e-4);
    // The axle points are the wheel roots' midpoints, 2.4 m ahead of and behind the body's origin
    // (taken before the turn, so the next step shows them straight).
    StepPhysics(1);
    test::ExpectNear(fix->FrontAxlePoint(), {0, 0.2f, 22.4f}, 1e-3f);
    test::ExpectNear(fix->RearAxlePoint(), {0, 0.2f, 17.6f}, 1e-3f);
}

// The horizontal velocity is laid along the road at its own length, or dropped when it points back
// along the road; the vertical part stays either way. Yaw spin goes, pitch and roll stay.
TEST_F(BusRouteFollowingTest, HorizontalVelocityFollowsTheRoadForwardsOnly) {
    struct Case {
        const char* name;
        rt::Vector3 velocity;
        rt::Vector3 expected;
    };
    const Case cases[] = {
        {"forwards", {3, 2, 4}, {0, 2, 5}},
        {"sideways ahead", {4, -1, 0.5f}, {0, -1, std::sqrt(16.25f)}},
        {"backwards", {0.3f, 2, -4}, {0, 2, 0}},
        {"straight back", {0, 0, -6}, {0, 0, 0}},
    };
    Ready({0, 0.5f, 20});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Body()->SetVelocity(c.velocity);
        Body()->SetAngularVelocity({0.5f, 1.5f, 0});
        StepPhysics(1);
        test::ExpectNear(Body()->velocity(), c.expected, 1e-4f);
        EXPECT_NEAR(Body()->angularVelocity().y, 0, 1e-5f);
        EXPECT_NEAR(Body()->angularVelocity().x, 0.5f, 1e-3f);
    }
}

// Automatic driving starts at (a, vy, a) in world axes whatever the road; the next step lays that along
// the road at a x sqrt(2) when it points forwards along it, else stops the bus.
TEST_F(BusRouteFollowingTest, AutomaticDrivingStartsDiagonallyAndIsReAimedNextStep) {
    struct Case {
        const char* name;
        float routeYaw;
        bool winOrLose;
        rt::Vector3 busPosition;
        rt::Vector3 expected;
    };
    const float r2 = std::sqrt(2.0f);
    const Case cases[] = {
        {"road ahead", 0, false, {0, 0.5f, 20}, {0, -1, 5 * r2}},
        {"road ahead, level won", 0, true, {0, 0.5f, 20}, {0, -1, 15 * r2}},
        {"road behind", 180, false, {0, 0.5f, -20}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BusWorld::SetUp();  // a fresh world per case
        Ready(c.busPosition, c.routeYaw);
        StepPhysics(1);
        busSystem->WinOrLose = c.winOrLose;
        Body()->SetVelocity({0, -1, 0});
        Attach<BusAutoToTarget>();
        const float a = c.winOrLose ? 15 : 5;
        test::ExpectNear(Body()->velocity(), {a, -1, a}, 1e-5f);
        StepPhysics(1);
        test::ExpectNear(Body()->velocity(), c.expected, 1e-3f);
    }
}

// The automatic push is the engine curve against autoForwardSpeed: full at rest, nothing at that speed,
// whether or not the player is touching (the player's engine stays silent meanwhile).
TEST_F(BusRouteFollowingTest, TheAutomaticPushFadesAtTheAutomaticSpeedAndSilencesThePlayersEngine) {
    Ready({0, 0.5f, 20});
    auto* control = Attach<BusPlayerControlInput>();
    Attach<BusEngine>();
    rt::PointerEventData finger;
    TouchDown(finger);
    StepPhysics(1);
    ASSERT_TRUE(control->IsTouching());
    Attach<BusAutoToTarget>();
    StepPhysics(1);
    Body()->SetVelocity({0, 0, 5});
    StepPhysics(20);
    EXPECT_NEAR(Body()->velocity().z, 5, 1e-3f);

    Body()->SetVelocity({0, 0, 0});
    StepPhysics(1);
    StepPhysics(1);
    // One step of the full engineMaxForce on 1,000 kg.
    EXPECT_NEAR(Body()->velocity().z, 1000.0f / 1000 * FixedStep(), 1e-4f);
}

// Both approaches: nothing far out; within autoForwardDistance the stop's sign, the automatic drive
// and a hidden path; within 1 m a halt, repeated while the bus stays there.
TEST_F(BusRouteFollowingTest, ApproachingAStopPointHandsOverThenHaltsWithinOneMetre) {
    struct Case {
        const char* name;
        bool dropOff;
        float pointZ;
        const char* sign;
    };
    for (const Case& c :
         {Case{"pick-up", false, kPickUpZ, "sign1"}, Case{"drop-off", true, kDropOffZ, "sign2"}}) {
        SCOPED_TRACE(c.name);
        BusWorld::SetUp();  // a fresh world per case
        Ready({0, 0.5f, c.pointZ - 40});
        Attach<BusEngine>();
        if (c.dropOff) {
            Attach<BusGoToEndPoint>();
        } else {
            Attach<BusToTargetDistance>();
        }
        const BusTarget* stop = route->TargetList().front().Get();
        rt::Animator* sign = c.dropOff ? stop->Sign_2_Animator.Get() : stop->Sign_1_Animator.Get();
        rt::Animator* otherSign = c.dropOff ? stop->Sign_1_Animator.Get() : stop->Sign_2_Animator.Get();

        StepPhysics(2);
        EXPECT_FALSE(bus->ContainComponent(BusAutoToTarget::UniqueId()));
        EXPECT_TRUE(route->Path()->enabled());

        bus->transform()->SetPosition({0, 0.5f, c.pointZ - 29});
        StepPhysics(2);
        EXPECT_TRUE(bus->ContainComponent(BusAutoToTarget::UniqueId()));
        EXPECT_TRUE(sign->IsPlaying(c.sign));
        EXPECT_FALSE(otherSign->IsPlaying(c.dropOff ? "sign1" : "sign2"));
        EXPECT_FALSE(route->Path()->enabled());
        EXPECT_TRUE(bus->ContainComponent(BusEngine::UniqueId()));

        bus->transform()->SetPosition({0, 0.5f, c.pointZ - 0.9f});
        StepPhysics(1);
        EXPECT_TRUE(Body()->isKinematic());
        EXPECT_FALSE(bus->ContainComponent(BusEngine::UniqueId()));
        EXPECT_FALSE(bus->ContainComponent(BusAutoToTarget::UniqueId()));

        // Still there next frame: halted again, and no new automatic drive.
        Attach<BusEngine>();
        StepPhysics(1);
        EXPECT_FALSE(bus->ContainComponent(BusEngine::UniqueId()));
        EXPECT_FALSE(bus->ContainComponent(BusAutoToTarget::UniqueId()));
        EXPECT_TRUE(
            bus->ContainComponent(c.dropOff ? BusGoToEndPoint::UniqueId() : BusToTargetDistance::UniqueId()));
        ASSERT_TRUE(hookErrors.empty()) << hookErrors.front().message;
    }
}

// The whole pick-up approach as a level runs it: the standing components, a finger held from the start,
// the automatic drive taking over 30 m out and the halt inside 1 m of the pick-up point.
TEST_F(BusRouteFollowingTest, AHeldFingerDrivesTheBusUpToThePickUpPoint) {
    SpawnRoute();
    SpawnBus({0, 0.5f, 10});
    Body()->SetIsKinematic(true);
    busSystem->AddReadyComponents(bus);
    Attach<BusEngine>();
    Register();
    rt::PointerEventData finger;
    TouchDown(finger);
    StepPhysics(1);
    ASSERT_FALSE(Body()->isKinematic());

    bool handedOver = false;
    float speedAtHandOver = 0;
    for (int step = 0; step < 2000 && !Body()->isKinematic(); ++step) {
        StepPhysics(1);
        if (!handedOver && bus->ContainComponent(BusAutoToTarget::UniqueId())) {
            handedOver = true;
            EXPECT_NEAR(kPickUpZ - bus->transform()->position().z, 30, 0.5f);
            speedAtHandOver = glm::length(Body()->velocity());
        }
    }
    ASSERT_TRUE(hookErrors.empty()) << hookErrors.front().message;
    EXPECT_TRUE(handedOver);
    EXPECT_GT(speedAtHandOver, 5.0f);  // re-aimed along the road at 5 x sqrt(2)
    ASSERT_TRUE(Body()->isKinematic());
    EXPECT_LE(kPickUpZ - bus->transform()->position().z, 1.0f);
    EXPECT_GT(kPickUpZ - bus->transform()->position().z, 0.0f);
    EXPECT_FALSE(bus->ContainComponent(BusEngine::UniqueId()));
    EXPECT_FALSE(bus->ContainComponent(BusAutoToTarget::UniqueId()));
    EXPECT_FALSE(route->Path()->enabled());
}

}  // namespace
}  // namespace Game
