#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtx/quaternion.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "core/framework.h"
#include "platform/json/record_io.h"
#include "platform/physics/physics_test_world.h"
#include "vehicle/four_wheel_test_entity.h"
#include "vehicle/wheel_bottom_out_handle.h"
#include "vehicle/wheel_suspension_view_sync.h"
#include "vehicle/wheel_view_motion.h"

namespace Game {
namespace {

using test::FourWheelTestEntity;

const int kGroundMask = rt::LayerBit(rt::Layers::Ground);
constexpr float kSpringMaxLength = 0.5f;  // m, a new suspension setting's

// Records, in every physics step after the bottom-out handle ran, the body's lowest vertical speed
// seen while some wheel was bottomed out.
class BottomOutVelocityProbe : public SpecificEntityComponentBase<FourWheelTestEntity> {
public:
    int ID() const override { return ClassId<BottomOutVelocityProbe>(); }
    int Priority() const override { return EntityComponentPriority::CarEngine; }  // after the handle
    bool NeedFixedUpdate() const override { return true; }
    void OnEntityFixedUpdate(float, float) override {
        const FourWheelTestEntity* owner = OwnerEntityType();
        for (const WheelController* wheel : owner->AllWheelControllers()) {
            if (!wheel->IsBottomOut()) continue;
            ++bottomOutSteps;
            lowestVerticalSpeed = std::min(lowestVerticalSpeed, owner->Rigidbody()->velocity().y);
            return;
        }
    }

    int bottomOutSteps = 0;
    float lowestVerticalSpeed = 0;  // m/s
};

class WheelViewAndBottomOutTest : public test::PhysicsTestWorld {
protected:
    void SetUp() override {
        PhysicsTestWorld::SetUp();
        Spawn("Framework")->AddComponent<Framework>();
        Step();  // the root starts and hooks its late and fixed passes
        // As in the levels: the body meets traffic cars only, so nothing but the wheels holds it up.
        rt::Physics::IgnoreLayerCollision(rt::Layers::Bus, rt::Layers::Ground);
    }

    static Wheel MakeWheel(int raycastCount) {
        Wheel record;
        rt::ReadRecordText(
            fmt::format(R"({{"raycastCount": {0}, "raycastLayerMask": {1}}})", raycastCount, kGroundMask),
            record, "wheel");
        return record;
    }

    FourWheelTestEntity* SpawnEntity(const rt::Vector3& position, const Wheel& wheelRecord,
                                     float mass = 1000) {
        return FourWheelTestEntity::Spawn(*scene, position, setting, wheelRecord, mass);
    }
    // The entity's next per-frame update registers it for the passes its components ask for.
    static void Register(FourWheelTestEntity* entity) { entity->OnUpdate(0, 0); }

    // A ground block whose face with outward `normal` passes through `point`; big enough that a wheel
    // rising on its spring still meets it.
    void GroundFace(const rt::Vector3& point, const rt::Vector3& normal) {
        rt::BoxCollider* box = StaticBox("Face", point, {1, 2, 1}, rt::Layers::Ground);
        box->transform()->SetRotation(glm::rotation(rt::Vector3{0, 0, -1}, normal));
        box->transform()->SetPosition(point - normal * 0.5f);
    }

    WheelSuspensionSetting setting;
    const Wheel wheel = MakeWheel(25);           // the full fan of rays
    const Wheel forwardRayWheel = MakeWheel(3);  // one ray, from the rear rim forwards
};

rt::Vector3 N(float x, float y, float z) {
    return glm::normalize(rt::Vector3{x, y, z});
}

// Each wheel casts one ray forwards at its centre's height; a ground face ahead of it at `offset` m
// sets its ground normal. An offset of 0.2 m puts the rim deep enough to bottom the spring out within
// two steps; at 0.45 m in front of an upright face the spring is still 0.08 m long then. Bullet's ray
// normals on a box are good to about 1e-2, so the combined normal is built from the wheels' own.
TEST_F(WheelViewAndBottomOutTest, BottomedOutWheelsTakeTheBodysVelocityIntoTheirMeanGround) {
    using Normals = std::array<rt::Vector3, 4>;  // front-left, front-right, rear-left, rear-right
    const rt::Vector3 a = N(0, 0.2f, -1), b = N(0.6f, 0, -1), c = N(-0.5f, 0.5f, -1);
    const rt::Vector3 into{0.5f, -1, 4};  // against every normal above
    const rt::Vector3 away{0.5f, 1, -4};
    constexpr float kDeep = 0.2f;
    constexpr float kShallow = 0.45f;
    const rt::Vector3 upright{0, 0, -1};
    struct Face {
        rt::Vector3 normal;
        float offset;
    };
    struct Case {
        const char* name;
        std::array<std::optional<Face>, 4> faces;
        rt::Vector3 velocity;
        // Absent: the velocity must stay as it is.
        std::optional<rt::Vector3> (*combinedNormal)(const Normals& n);
    };
    const Case cases[] = {
        {"one wheel: its own normal",
         {{Face{b, kDeep}, {}, {}, {}}},
         into,
         [](const Normals& n) -> std::optional<rt::Vector3> { return n[0]; }},
        {"two wheels: the mean",
         {{Face{a, kDeep}, {}, {}, Face{b, kDeep}}},
         into,
         [](const Normals& n) -> std::optional<rt::Vector3> { return glm::normalize((n[0] + n[3]) * 0.5f); }},
        {"three wheels: a running pairwise mean in wheel order",
         {{{}, Face{a, kDeep}, Face{b, kDeep}, Face{c, kDeep}}},
         into,
         [](const Normals& n) -> std::optional<rt::Vector3> {
             return glm::normalize(((n[1] + n[2]) * 0.5f + n[3]) * 0.5f);
         }},
        {"the same three faces the other way round",
         {{{}, Face{c, kDeep}, Face{b, kDeep}, Face{a, kDeep}}},
         into,
         [](const Normals& n) -> std::optional<rt::Vector3> {
             return glm::normalize(((n[1] + n[2]) * 0.5f + n[3]) * 0.5f);
         }},
        {"moving away from the ground keeps its velocity",
         {{{}, Face{a, kDeep}, Face{b, kDeep}, Face{c, kDeep}}},
         away,
         [](const Normals&) -> std::optional<rt::Vector3> { return {}; }},
        {"compressed but not bottomed out",
         {{Face{upright, kShallow}, Face{upright, kShallow}, {}, {}}},
         into,
         [](const Normals&) -> std::optional<rt::Vector3> { return {}; }},
        {"airborne", {}, into, [](const Normals&) -> std::optional<rt::Vector3> { return {}; }},
    };
    float x = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        x += 20;
        // Heavy and weightless, so the wheels' forces hardly move it while the springs settle.
        FourWheelTestEntity* entity = SpawnEntity({x, 3, 0}, forwardRayWheel, 1e6f);
        entity->Rigidbody()->SetUseGravity(false);
        entity->AddComponent(std::make_shared<WheelBottomOutHandle>());
        for (std::size_t i = 0; i < 4; ++i) {
            if (!test.faces[i]) continue;
            const rt::Vector3 centre =
                entity->transform()->TransformPoint(FourWheelTestEntity::kWheelRoots[i]) -
                rt::Vector3{0, kSpringMaxLength, 0};
            GroundFace(centre + rt::Vector3{0, 0, test.faces[i]->offset}, test.faces[i]->normal);
        }
        StepPhysics(2);
        Normals normals{};
        for (std::size_t i = 0; i < 4; ++i) {
            const WheelController* controller = entity->Controller(i);
            ASSERT_EQ(controller->IsBottomOut(), test.faces[i] && test.faces[i]->offset == kDeep) << i;
            if (!test.faces[i]) continue;
            ASSERT_TRUE(controller->IsGrounded()) << i;
            normals[i] = controller->GroundNormal();
            ASSERT_GT(glm::dot(normals[i], test.faces[i]->normal), 0.999f) << i;
        }

        entity->Rigidbody()->SetVelocity(test.velocity);
        entity->OnFixedUpdate(FixedStep(), FixedStep());  // as the root's fixed pass does
        rt::Vector3 expected = test.velocity;
        if (const std::optional<rt::Vector3> n = test.combinedNormal(normals)) {
            ASSERT_LT(glm::dot(test.velocity, *n), 0);
            expected = test.velocity - *n * glm::dot(test.velocity, *n);
            EXPECT_NEAR(glm::dot(entity->Rigidbody()->velocity(), *n), 0, 1e-5f);
        }
        test::ExpectNear(entity->Rigidbody()->velocity(), expected, 1e-4f);
    }
}

// Thrown at the ground at 12 m/s, the springs alone cannot stop the body before the wheels sink out of
// reach, and it falls through; with the handle the first bottomed-out step stops it and the springs
// carry it.
TEST_F(WheelViewAndBottomOutTest, HardDropStopsOnTheSpringsOnlyWithTheHandle) {
    GroundSlab();
    struct Case {
        const char* name;
        bool handle;
    };
    for (const Case test : {Case{"with the handle", true}, Case{"without it", false}}) {
        SCOPED_TRACE(test.name);
        FourWheelTestEntity* entity = SpawnEntity({test.handle ? -8.0f : 8.0f, 1.5f, 0}, wheel);
        if (test.handle) entity->AddComponent(std::make_shared<WheelBottomOutHandle>());
        auto probe = std::make_shared<BottomOutVelocityProbe>();
        entity->AddComponent(probe);
        Register(entity);
        entity->Rigidbody()->SetVelocity({0, -12, 0});

        float lowest = entity->Rigidbody()->position().y;
        for (int i = 0; i < 250; ++i) {
            StepPhysics(1);
            lowest = std::min(lowest, entity->Rigidbody()->position().y - FourWheelTestEntity::kHalfHeight);
        }
        const float underside = entity->Rigidbody()->position().y - FourWheelTestEntity::kHalfHeight;
        if (test.handle) {
            EXPECT_GT(probe->bottomOutSteps, 0);
            EXPECT_GE(probe->lowestVerticalSpeed, -1e-4f);
            EXPECT_GT(lowest, 0);
            EXPECT_GT(underside, 0.3f);
            EXPECT_LT(std::abs(entity->Rigidbody()->velocity().y), 0.05f);
            for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(entity->Controller(i)->IsGrounded()) << i;
        } else {
            EXPECT_LT(underside, -2);
        }
    }
}

// Airborne, the springs stay at full length: each model hangs that far below its root along the
// root's own down axis, scaled with the root, whatever the body's attitude; not having moved, it
// neither rolls nor steers, so it takes the root's attitude.
TEST_F(WheelViewAndBottomOutTest, AtFullExtensionEachViewHangsTheSpringLengthBelowItsRoot) {
    struct Case {
        const char* name;
        rt::Vector3 bodyEuler;  // degrees
        rt::Vector3 rootScale;
        float drop;  // m below the root along its down axis
    };
    const Case cases[] = {
        {"level", {0, 0, 0}, {1, 1, 1}, kSpringMaxLength},
        {"rolled and yawed", {0, 40, 25}, {1, 1, 1}, kSpringMaxLength},
        {"pitched, roots scaled", {-30, 0, 0}, {1, 2, 1}, 2 * kSpringMaxLength},
    };
    float x = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        x += 20;
        FourWheelTestEntity* entity = SpawnEntity({x, 10, 0}, wheel);
        entity->Rigidbody()->SetUseGravity(false);
        entity->transform()->SetRotation(rt::Euler(test.bodyEuler));
        for (std::size_t i = 0; i < 4; ++i) {
            entity->Controller(i)->transform()->SetLocalScale(test.rootScale);
            entity->View(i)->SetRotation(rt::Euler(0, 10.0f * static_cast<float>(i), 0));
        }
        entity->AddComponent(std::make_shared<WheelSuspensionViewSync>());
        Register(entity);
        StepPhysics(2);

        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const rt::Transform* root = entity->Controller(i)->transform();
            ASSERT_FLOAT_EQ(entity->Controller(i)->Suspension().springLength, kSpringMaxLength);
            test::ExpectNear(entity->View(i)->position(), root->position() - root->up() * test.drop, 1e-4f);
            const float alignment = std::abs(glm::dot(entity->View(i)->rotation(), root->rotation()));
            EXPECT_NEAR(alignment, 1, 1e-5f);
        }
    }
}

// Dropped onto the ground, the springs compress and recover from step to step; after every frame each
// model is exactly where its spring holds the wheel at that moment.
TEST_F(WheelViewAndBottomOutTest, ViewsFollowTheSpringsEveryFrame) {
    GroundSlab();
    FourWheelTestEntity* entity = SpawnEntity({0, 1.2f, 0}, wheel);
    entity->transform()->SetRotation(rt::Euler(0, 0, 8));  // one side lands first
    entity->AddComponent(std::make_shared<WheelSuspensionViewSync>());
    Register(entity);

    std::array<float, 4> shortest{}, longest{};
    shortest.fill(kSpringMaxLength);
    for (int frame = 0; frame < 120; ++frame) {
        StepPhysics(1);
        for (std::size_t i = 0; i < 4; ++i) {
            const rt::Transform* root = entity->Controller(i)->transform();
            const float springLength = entity->Controller(i)->Suspension().springLength;
            shortest[i] = std::min(shortest[i], springLength);
            longest[i] = std::max(longest[i], springLength);
            const rt::Vector3 expected = root->position() - root->up() * springLength;
            ASSERT_LT(glm::length(entity->View(i)->position() - expected), 1e-4f)
                << "wheel " << i << " at frame " << frame;
        }
    }
    for (std::size_t i = 0; i < 4; ++i) EXPECT_GT(longest[i] - shortest[i], 0.1f) << i;
}

// Driven round a circle of radius 20 m (the body carried along it, as the route does), every wheel
// rolls by its own path over its radius and the front pair settles at the steer angle of that circle;
// the rear pair never steers. Every model's pose is its root's attitude turned by steer, then roll.
TEST_F(WheelViewAndBottomOutTest, ModelsRollWithTravelAndTheFrontPairSteersIntoTheTurn) {
    constexpr float kRadius = 20;           // m, turning right (towards +x)
    constexpr float kStepAngle = 0.005f;    // rad of the circle per frame
    constexpr int kFrames = 100;
    const float wheelbase = FourWheelTestEntity::kWheelRoots[0].z - FourWheelTestEntity::kWheelRoots[2].z;
    FourWheelTestEntity* entity = SpawnEntity({0, 10, 0}, wheel);
    entity->Rigidbody()->SetIsKinematic(true);
    const auto sync = std::make_shared<WheelSuspensionViewSync>();
    entity->AddComponent(sync);
    Register(entity);
    // Centre of the circle at (kRadius, 10, 0): the body starts facing +z on its left edge.
    auto place = [&](float angle) {
        entity->transform()->SetPosition({kRadius - kRadius * std::cos(angle), 10, kRadius * std::sin(angle)});
        entity->transform()->SetRotation(glm::angleAxis(angle, rt::Vec3::up));
    };
    place(0);
    StepPhysics(1);
    for (int frame = 1; frame <= kFrames; ++frame) {
        place(kStepAngle * static_cast<float>(frame));
        StepPhysics(1);
    }

    const float turned = kStepAngle * kFrames;  // rad of the circle
    const float wheelRadius = entity->Controller(0)->Wheel().Radius();
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Each root runs its own circle: the inner (+x) side a shorter one.
        const float pathRadius = kRadius - FourWheelTestEntity::kWheelRoots[i].x;
        const float expectedRoll = WheelViewMotion::WrapAngle(pathRadius * turned / wheelRadius);
        EXPECT_NEAR(sync->RollAngles()[i], expectedRoll, 0.02f);
        const float steer = i < 2 ? sync->SteerAngle() : 0.0f;
        const rt::Transform* root = entity->Controller(i)->transform();
        const rt::Quaternion expected = root->rotation() * glm::angleAxis(steer, rt::Vec3::up) *
                                        glm::angleAxis(sync->RollAngles()[i], rt::Vec3::right);
        EXPECT_NEAR(std::abs(glm::dot(entity->View(i)->rotation(), expected)), 1, 1e-5f);
    }
    EXPECT_NEAR(sync->SteerAngle(), std::atan(wheelbase / kRadius), 0.01f);
    EXPECT_GT(sync->SteerAngle(), 0.1f);  // visibly turned, towards the centre
}

}  // namespace
}  // namespace Game
