/*
 * Runs wheel controllers inside a stepping physics world, from the rays they cast to the forces
 * they put on a body. A physics step casts rays across the wheel, turns the hits into a spring
 * length and ground contact, and applies the resulting force to the parent body or to an override.
 * The first tests isolate one stage at a time, mostly with bodies that have no collider or
 * gravity; the box tests then let the whole loop run until it settles. The last ones cover reading
 * fields and starting without the required references.
 */
#include "vehicle/wheel_controller.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/json/record_io.h"
#include "platform/physics/physics_test_world.h"

namespace Game {
namespace {

constexpr float kGravity = 9.81f;  // m/s^2, as the physics world uses
const int kGroundMask = rt::LayerBit(rt::Layers::Ground);

class WheelControllerTest : public test::PhysicsTestWorld {
protected:
    // Filled through the record reader, as an asset would be, so fields not named here, such as
    // the 0.5 m radius, keep their defaults. The doubled braces are literal ones for the
    // formatter.
    static Wheel MakeWheel(int raycastCount = 25, float mass = 50) {
        Wheel wheel;
        rt::ReadRecordText(fmt::format(R"({{"raycastCount": {0}, "mass": {1}, "raycastLayerMask": {2}}})",
                                       raycastCount, mass, kGroundMask),
                           wheel, "wheel");
        return wheel;
    }

    // A body without colliders, so only the test's own ground can meet the rays.
    rt::Rigidbody* PointBody(const rt::Vector3& position, bool kinematic, float mass = 10) {
        rt::GameObject* object = Spawn("Body");
        object->SetLayer(rt::Layers::Bus);
        object->transform()->SetPosition(position);
        auto* body = object->AddComponent<rt::Rigidbody>();
        body->SetIsKinematic(kinematic);
        body->SetUseGravity(false);
        body->SetMass(mass);
        return body;
    }

    // The body, wheel and setting are all in place before the first physics step, because a
    // controller that starts without a body and a setting reports an error. The wheels of one test
    // share the fixture's setting by address.
    WheelController* AddWheel(rt::Rigidbody* body, const rt::Vector3& localPosition, const Wheel& wheel) {
        rt::GameObject* object = Spawn("Wheel");
        object->transform()->SetParent(body->transform(), false);
        object->transform()->SetLocalPosition(localPosition);
        auto* controller = object->AddComponent<WheelController>();
        controller->SetParentRigidbody(body);
        controller->SetWheel(wheel);
        controller->MutableSuspension().SetSuspensionSetting(&setting);
        return controller;
    }

    WheelSuspensionSetting setting;
};

// The number of rays is a third of the buffer, rounded up: 25 entries give 9 rays, 4 give 2 and 3
// give 1. The command list still has the full buffer length, with the entries after the rays left
// zeroed.
TEST_F(WheelControllerTest, CastsAThirdOfTheBufferAsDiametersAtEvenSteps) {
    struct Case {
        const char* name;
        int raycastCount;
        int rays;
        float yawDegrees;
    };
    const Case cases[] = {
        {"default buffer: 9 rays 40 degrees apart", 25, 9, 0},
        {"three entries: one ray from the rear rim forwards", 3, 1, 0},
        {"four entries round up to two rays", 4, 2, 0},
        {"the rays turn with the body", 25, 9, 90},
        {"an empty buffer casts nothing", 0, 0, 0},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Bodies from earlier cases stay in the world, so each case gets its own place along x.
        x += 10;
        rt::Rigidbody* body = PointBody({x, 3, 0}, true);
        body->transform()->SetRotation(rt::Euler(0, c.yawDegrees, 0));
        WheelController* wheel = AddWheel(body, {0, -0.5f, 0}, MakeWheel(c.raycastCount));
        StepPhysics(1);

        const std::span<const rt::RaycastCommand> commands = wheel->RaycastCommands();
        ASSERT_EQ(static_cast<int>(commands.size()), c.raycastCount);
        const rt::Quaternion r = rt::Euler(0, c.yawDegrees, 0);
        // The wheel centre hangs one full spring length, 0.5 m, below the wheel root: a body at y
        // = 3 with its root at -0.5 puts the centre at y = 2.
        const rt::Vector3 centre =
            rt::Vector3{x, 3, 0} + r * rt::Vector3{0, -0.5f, 0} - rt::Vector3{0, 0.5f, 0};
        for (int i = 0; i < c.raycastCount; ++i) {
            SCOPED_TRACE(i);
            const rt::RaycastCommand& command = commands[static_cast<size_t>(i)];
            if (i >= c.rays) {
                EXPECT_EQ(command.distance, 0);
                EXPECT_EQ(command.direction, rt::Vec3::zero);
                continue;
            }
            // Ray 0 points forwards and later ones turn downwards first; with 9 rays they are 40
            // degrees apart. Each starts on the rim opposite its direction, one radius behind the
            // centre, and runs 1 m, so it spans the whole wheel.
            const float angle = glm::radians(360.0f / static_cast<float>(c.rays) * static_cast<float>(i));
            const rt::Vector3 direction = r * rt::Vector3{0, -std::sin(angle), std::cos(angle)};
            test::ExpectNear(command.direction, direction, 1e-5f);
            test::ExpectNear(command.from, centre - direction * 0.5f, 1e-5f);
            EXPECT_FLOAT_EQ(command.distance, 1);
            EXPECT_EQ(command.layerMask, kGroundMask);
        }
    }
}

// One horizontal ray (three buffer entries) against a wall `hitOffset` m ahead of the wheel centre. The
// lower rim at that offset lies sqrt(r^2 - offset^2) below the hit: that is the penetration, and the
// spring gives way by it less the skin, every step.
TEST_F(WheelControllerTest, RimPenetrationSetsTheSpringLength) {
    struct Case {
        const char* name;
        float hitOffset;  // m
        float afterOneStep, afterTwoSteps;
    };
    // For an offset of sqrt(0.24) the penetration is sqrt(0.25 - 0.24) = 0.1, so each step takes
    // 0.1 - 0.01 = 0.09 m off the spring: 0.5, 0.41, 0.32. At offset 0.4 the penetration is 0.3
    // and each step takes 0.29, so the second would pass zero and stops there.
    const Case cases[] = {
        {"penetration equal to the skin keeps full length", std::sqrt(0.25f - 0.0001f), 0.5f, 0.5f},
        {"0.1 m into the rim", std::sqrt(0.24f), 0.41f, 0.32f},
        {"0.3 m into the rim bottoms out on the second step", 0.4f, 0.21f, 0},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 5;
        // Wheel centre at (x, 1.5, 0); the wall's face at z = hitOffset.
        StaticBox("Wall", {x, 1.5f, c.hitOffset + 0.5f}, {1, 1, 1}, rt::Layers::Ground);
        // The body is kinematic, so only the spring changes between steps. The centre rises as the
        // spring shortens, but the wall reaches up to y = 2 and the level ray meets it at the same
        // offset again.
        WheelController* wheel = AddWheel(PointBody({x, 2, 0}, true), {0, 0, 0}, MakeWheel(3));

        StepPhysics(1);
        ASSERT_TRUE(wheel->IsGrounded());
        EXPECT_NEAR(wheel->Suspension().springLength, c.afterOneStep, 1e-3f);
        test::ExpectNear(wheel->GroundPoint(), {x, 1.5f, c.hitOffset}, 1e-4f);
        test::ExpectNear(wheel->GroundNormal(), {0, 0, -1}, 1e-4f);

        StepPhysics(1);
        EXPECT_NEAR(wheel->Suspension().springLength, c.afterTwoSteps, 1e-3f);
        EXPECT_EQ(wheel->IsBottomOut(), c.afterTwoSteps == 0);
    }
}

TEST_F(WheelControllerTest, LiftedWheelKeepsItsLastGroundUntilItLandsAgain) {
    GroundSlab();
    StaticBox("Step", {10, 0.5f, 0}, {4, 1, 4}, rt::Layers::Ground);  // top at y = 1
    rt::Rigidbody* body = PointBody({0, 0.9f, 0}, true);
    WheelController* wheel = AddWheel(body, {0, 0, 0}, MakeWheel());

    StepPhysics(1);
    ASSERT_TRUE(wheel->IsGrounded());
    const rt::Vector3 point = wheel->GroundPoint();
    EXPECT_NEAR(point.y, 0, 1e-3f);
    test::ExpectNear(wheel->GroundNormal(), rt::Vec3::up, 1e-4f);

    // Far out of reach of the ground: the grounded flag must drop while the last contact point and
    // normal stay readable.
    body->transform()->SetPosition({0, 5, 0});
    StepPhysics(1);
    EXPECT_FALSE(wheel->IsGrounded());
    EXPECT_EQ(wheel->GroundPoint(), point);
    test::ExpectNear(wheel->GroundNormal(), rt::Vec3::up, 1e-4f);

    // Again 0.9 m above the surface below, now the top of the step, so the wheel lands and the
    // stored contact must move there.
    body->transform()->SetPosition({10, 1.9f, 0});
    StepPhysics(1);
    EXPECT_TRUE(wheel->IsGrounded());
    EXPECT_NEAR(wheel->GroundPoint().y, 1, 1e-3f);
    EXPECT_NEAR(wheel->GroundPoint().x, 10, 0.5f);
}

TEST_F(WheelControllerTest, AirborneWheelAtFullLengthHangsItsMass) {
    struct Case {
        const char* name;
        float wheelMass;  // N, applied as a force
    };
    // Gravity is off for this body, so its whole speed comes from the wheel: 50 N on 10 kg is 5
    // m/s^2 downwards for one step, and 80 N is 8 m/s^2.
    const Case cases[] = {{"default mass", 50}, {"heavier wheel", 80}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 10;
        rt::Rigidbody* body = PointBody({x, 5, 0}, false, 10);
        WheelController* wheel = AddWheel(body, {0, -0.5f, 0}, MakeWheel(25, c.wheelMass));
        StepPhysics(1);
        EXPECT_FALSE(wheel->IsGrounded());
        EXPECT_FLOAT_EQ(wheel->Suspension().springLength, 0.5f);
        // Straight below the centre of mass: it pulls down and does not turn the body.
        test::ExpectNear(body->velocity(), {0, -c.wheelMass / 10 * FixedStep(), 0}, 1e-4f);
        test::ExpectNear(body->angularVelocity(), rt::Vec3::zero, 1e-5f);
    }
}

TEST_F(WheelControllerTest, OverrideReceivesTheSuspensionForceInsteadOfTheBody) {
    GroundSlab();
    rt::Rigidbody* body = PointBody({0, 0.9f, 0}, false);  // wheel 0.1 m into the ground
    WheelController* wheel = AddWheel(body, {0, 0, 0}, MakeWheel());
    std::vector<std::array<rt::Vector3, 2>> calls;
    // Called once in the step, with the wheel root as the point of application rather than the
    // contact on the ground.
    wheel->SetSuspensionForceApplyOverride([&](const rt::Vector3& point, const rt::Vector3& force) {
        calls.push_back({point, force});
    });

    StepPhysics(1);
    ASSERT_EQ(calls.size(), 1u);
    test::ExpectNear(calls[0][0], {0, 0.9f, 0}, 1e-5f);
    EXPECT_GT(wheel->Suspension().currentSuspensionForce, 0);
    test::ExpectNear(calls[0][1], rt::Vec3::up * wheel->Suspension().currentSuspensionForce, 1e-2f);
    // With gravity off and the force going to the callback, nothing is left to move this free
    // body.
    test::ExpectNear(body->velocity(), rt::Vec3::zero, 1e-6f);
}

// A 1,000 kg box (2 x 0.5 x 4 m) on four default wheels at its bottom corners.
class WheeledBoxTest : public WheelControllerTest {
protected:
    static constexpr float kMass = 1000;         // kg
    static constexpr float kHalfHeight = 0.25f;  // m

    // With the springs at full length the rims reach 1 m below the box's underside. A height of 1
    // therefore starts with the rims 0.25 m into the ground, and a height of 2 with them 0.75 m
    // above it.
    void Build(float height) {
        GroundSlab();
        body = BodyBox("Box", {0, height, 0}, {2, 2 * kHalfHeight, 4}, rt::Layers::Bus);
        body->SetMass(kMass);
        for (float x : {-0.8f, 0.8f}) {
            for (float z : {-1.6f, 1.6f}) wheels.push_back(AddWheel(body, {x, -kHalfHeight, z}, MakeWheel()));
        }
    }
    float SpringForceSum() const {
        float sum = 0;
        for (const WheelController* wheel : wheels) sum += wheel->Suspension().springCurrentForce;
        return sum;
    }
    void ExpectRestingOnSprings() {
        for (const WheelController* wheel : wheels) EXPECT_TRUE(wheel->IsGrounded());
        EXPECT_NEAR(SpringForceSum(), kMass * kGravity, 0.02f * kMass * kGravity);
        // Vertically only: the wheels have no tyre friction, so a sideways nudge from the ground's
        // contact on landing is never taken out again.
        EXPECT_LT(std::abs(body->velocity().y), 0.02f);
        EXPECT_LT(glm::length(body->angularVelocity()), 0.02f);
        // Fully collapsed springs would leave the underside just one wheel radius, 0.5 m, above
        // the ground, so more than that means the springs hold the box up.
        EXPECT_GT(body->position().y - kHalfHeight, 0.5f);  // clear of the ground, on the wheels
    }

    rt::Rigidbody* body = nullptr;
    std::vector<WheelController*> wheels;
};

TEST_F(WheeledBoxTest, ComesToRestWithTheSpringsCarryingItsWeight) {
    Build(1.0f);
    StepSeconds(20, FixedStep());
    ExpectRestingOnSprings();
}

TEST_F(WheeledBoxTest, DroppedFromAMetreBottomsOutIsCaughtAndNeverSinksThrough) {
    Build(2.0f);
    bool bottomedOut = false;
    float lowest = body->position().y;
    for (int i = 0; i < 1000; ++i) {
        StepPhysics(1);
        // Latched over the run, because the springs bottom out only briefly on landing and have
        // extended again by the end.
        for (const WheelController* wheel : wheels) bottomedOut = bottomedOut || wheel->IsBottomOut();
        lowest = std::min(lowest, body->position().y - kHalfHeight);
    }
    EXPECT_TRUE(bottomedOut);
    EXPECT_GT(lowest, -0.05f);  // the box's underside never goes through the ground's top
    ExpectRestingOnSprings();
}

TEST_F(WheelControllerTest, AssetFieldsFillTheWheelAndSuspensionAndMissingOnesKeepDefaults) {
    const nlohmann::json fields = nlohmann::json::parse(R"({
        "wheel": {"radius": 0.45, "raycastLayerMask": 256},
        "suspension": {"suspensionSettingPath": "Entity/Bus/BusWheelSuspension.asset"}
    })");
    // The fields are read straight into the component and no physics step is run, so no body or
    // setting is needed here.
    auto* controller = Spawn("Wheel")->AddComponent<WheelController>();
    rt::RecordReader reader(fields, "Bus01.prefab");
    controller->VisitFields(reader);

    const Wheel& wheel = controller->Wheel();
    EXPECT_FLOAT_EQ(wheel.Radius(), 0.45f);
    EXPECT_EQ(controller->WheelRayTargetLayerMask(), 256);
    EXPECT_FLOAT_EQ(wheel.Mass(), 50);
    EXPECT_EQ(wheel.RaycastCount(), 25);
    EXPECT_FLOAT_EQ(wheel.RaycastSkinLength(), 0.01f);
    EXPECT_EQ(controller->Suspension().SuspensionSettingPath(), "Entity/Bus/BusWheelSuspension.asset");
}

// The step returns normally and the failed start is found in the world's list of hook errors. The
// wheel is left without a ray buffer, unlike a started wheel, whose command list is as long as its
// raycast count.
TEST_F(WheelControllerTest, StartNeedsABodyAndASetting) {
    rt::GameObject* object = Spawn("Wheel");
    auto* wheel = object->AddComponent<WheelController>();
    wheel->SetWheel(MakeWheel());
    StepPhysics(1);
    ASSERT_FALSE(hookErrors.empty());
    EXPECT_TRUE(wheel->RaycastCommands().empty());
}

}  // namespace
}  // namespace Game
