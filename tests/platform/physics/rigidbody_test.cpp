#include <cmath>
#include <functional>

#include "platform/physics/physics_test_world.h"

namespace {

using test::ExpectNear;

class RigidbodyTest : public test::PhysicsTestWorld {};

TEST_F(RigidbodyTest, DroppedBoxComesToRestOnStaticGroundAndFallsAsleep) {
    GroundSlab();
    rt::Rigidbody* box = BodyBox("Box", {0, 3, 0});
    box->transform()->SetRotation(rt::Euler(0, 30, 0));

    StepPhysics(100);  // 2 s: landed and settled
    ExpectNear(box->position(), {0, 0.5f, 0}, 0.02f);
    EXPECT_LT(glm::length(box->velocity()), 0.05f);
    EXPECT_NEAR(glm::degrees(glm::angle(box->rotation())), 30.0f, 0.5f);
    // The body writes its pose to the transform after each step.
    ExpectNear(box->transform()->position(), box->position(), 1e-5f);
    EXPECT_FALSE(box->IsSleeping());

    StepPhysics(150);  // at rest for more than 2 s
    EXPECT_TRUE(box->IsSleeping());
}

// A scale written on a moving body's own transform changes its shape although the collider moved only
// with the body: the next step must collide with the new size.
TEST_F(RigidbodyTest, ABodyScaledWhileItMovesRestsOnItsNewSize) {
    GroundSlab();
    rt::Rigidbody* box = BodyBox("Box", {0, 0.5f, 0});
    StepPhysics(20);
    ExpectNear(box->position(), {0, 0.5f, 0}, 0.02f);

    box->transform()->SetLocalScale({2, 2, 2});
    StepPhysics(50);
    ExpectNear(box->position(), {0, 1.0f, 0}, 0.02f);
}

// One Bullet step of exactly the fixed delta per physics step: after n steps of semi-implicit Euler the
// fall is g dt^2 n (n + 1) / 2, which substeps, a wrong step length or interpolation would all change.
TEST_F(RigidbodyTest, FreeFallAdvancesOneFixedStepPerPhysicsStep) {
    struct Case {
        bool useGravity;
        float drag;
        float expectedDrop;      // m after 50 steps
        float expectedSideways;  // m/s left of an initial 10 m/s sideways
    };
    const float dt = 0.02f;
    const float n = 50;
    const float fall = -rt::PhysicsWorld::kGravity * dt * dt * n * (n + 1) / 2;
    const Case cases[] = {
        {true, 0, fall, 10},
        {false, 0, 0, 10},
        {false, 1, 0, 10 * std::pow(1 / (1 + 1 * dt), n)},  // drag: 1 / (1 + drag dt) per step
    };
    for (const Case& c : cases) {
        Boot();
        rt::Physics::ResetForTests();
        rt::Rigidbody* body = BodyBox("Body", {0, 100, 0});
        body->SetUseGravity(c.useGravity);
        body->SetDrag(c.drag);
        body->SetVelocity({10, 0, 0});
        StepPhysics(static_cast<int>(n));
        EXPECT_NEAR(100 - body->transform()->position().y, c.expectedDrop, 1e-3f)
            << "gravity " << c.useGravity;
        EXPECT_NEAR(body->velocity().x, c.expectedSideways, 1e-3f) << "drag " << c.drag;
    }
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndIgnoresGravity) {
    rt::Rigidbody* body = BodyBox("Platform", {0, 5, 0});
    body->SetIsKinematic(true);
    StepPhysics(10);
    ExpectNear(body->position(), {0, 5, 0}, 1e-5f);

    body->transform()->SetPositionAndRotation({3, 4, 5}, rt::Euler(0, 90, 0));
    ExpectNear(body->position(), {3, 4, 5}, 1e-5f);  // seen before any step
    StepPhysics(1);
    ExpectNear(body->transform()->position(), {3, 4, 5}, 1e-5f);
    EXPECT_NEAR(glm::dot(body->rotation() * rt::Vec3::forward, rt::Vec3::right), 1.0f, 1e-5f);
}

// A transform write is a jump; MovePosition is a motion whose velocity the step derives, so what the
// body meets on the way gets pushed.
TEST_F(RigidbodyTest, KinematicMovePositionHasVelocityATransformWriteHasNone) {
    struct Case {
        const char* name;
        std::function<void(rt::Rigidbody*, const rt::Vector3&)> move;
        float expectedSpeed;
    };
    const Case cases[] = {
        {"MovePosition", [](rt::Rigidbody* b, const rt::Vector3& p) { b->MovePosition(p); }, 5.0f},
        {"transform", [](rt::Rigidbody* b, const rt::Vector3& p) { b->transform()->SetPosition(p); }, 0.0f},
    };
    for (const Case& c : cases) {
        Boot();
        rt::Rigidbody* body = BodyBox("Mover", {0, 0, 0});
        body->SetIsKinematic(true);
        StepPhysics(1);
        for (int i = 1; i <= 5; ++i) {
            c.move(body, {0.1f * static_cast<float>(i), 0, 0});  // 0.1 m per 0.02 s step
            StepPhysics(1);
            EXPECT_NEAR(body->velocity().x, c.expectedSpeed, 1e-3f) << c.name << " step " << i;
            ExpectNear(body->position(), {0.1f * static_cast<float>(i), 0, 0}, 1e-5f);
        }
    }
}

// Bullet leaves a body switched in place hanging or jumping; the switch must keep the pose and, once
// dynamic again, the body must fall.
TEST_F(RigidbodyTest, KinematicSwitchInPlaceKeepsThePoseAndTheBodyFallsAfterwards) {
    rt::Rigidbody* body = BodyBox("Bus", {0, 20, 0});
    body->transform()->SetRotation(rt::Euler(10, 20, 0));
    StepPhysics(10);  // falling
    rt::Vector3 held = body->position();
    rt::Quaternion heldRotation = body->rotation();

    body->SetIsKinematic(true);
    ExpectNear(body->position(), held, 1e-5f);
    StepPhysics(20);
    ExpectNear(body->position(), held, 1e-5f);
    ExpectNear(body->transform()->position(), held, 1e-5f);
    EXPECT_GT(std::abs(glm::dot(body->rotation(), heldRotation)), 1 - 1e-6f);

    body->SetIsKinematic(false);
    ExpectNear(body->position(), held, 1e-5f);
    StepPhysics(25);  // 0.5 s from rest: about 1.2 m
    EXPECT_NEAR(held.y - body->position().y, 1.27f, 0.05f);
    EXPECT_FALSE(body->isKinematic());
}

TEST_F(RigidbodyTest, KinematicAtSpawnTurnedDynamicStartsFalling) {
    rt::GameObject* object = Spawn("Bus");
    object->transform()->SetPosition({0, 10, 0});
    auto* body = object->AddComponent<rt::Rigidbody>();
    body->SetIsKinematic(true);
    object->AddComponent<rt::BoxCollider>();
    StepPhysics(5);
    ExpectNear(body->position(), {0, 10, 0}, 1e-5f);
    body->SetIsKinematic(false);
    StepPhysics(5);
    EXPECT_LT(body->position().y, 9.99f);
}

// Bullet ignores a new velocity on a sleeping body until it is woken; each of these must wake it.
TEST_F(RigidbodyTest, VelocityOrForceWakesASleepingBody) {
    struct Case {
        const char* name;
        std::function<void(rt::Rigidbody*)> act;
    };
    const Case cases[] = {
        {"SetVelocity",
         [](rt::Rigidbody* b) {
             b->SetVelocity({0, 5, 0});
         }},
        {"SetAngularVelocity",
         [](rt::Rigidbody* b) {
             b->SetAngularVelocity({0, 3, 0});
         }},
        {"AddForce",
         [](rt::Rigidbody* b) {
             b->AddForce({0, 500, 0});
         }},
        {"AddTorque",
         [](rt::Rigidbody* b) {
             b->AddTorque({0, 50, 0});
         }},
    };
    for (const Case& c : cases) {
        Boot();
        rt::Physics::ResetForTests();
        GroundSlab();
        rt::Rigidbody* box = BodyBox("Box", {0, 0.5f, 0});
        StepPhysics(5);
        box->Sleep();
        StepPhysics(5);
        ASSERT_TRUE(box->IsSleeping()) << c.name;
        rt::Vector3 before = box->position();
        rt::Quaternion turnBefore = box->rotation();

        c.act(box);
        StepPhysics(3);
        EXPECT_FALSE(box->IsSleeping()) << c.name;
        bool moved = glm::length(box->position() - before) > 0.01f ||
                     std::abs(glm::dot(box->rotation(), turnBefore)) < 0.9999f;
        EXPECT_TRUE(moved) << c.name;
    }
}

TEST_F(RigidbodyTest, ForceOffTheCentreOfMassSpinsTheBody) {
    struct Case {
        rt::Vector3 offset;   // from the centre of mass, where the force acts
        float expectedSpinY;  // rad/s after one step
    };
    // 10 N along +z for one 0.02 s step on a 1 kg, 1 m cube (I = 1/6 kg m^2): torque r x F.
    const Case cases[] = {
        {{0, 0, 0}, 0},
        {{1, 0, 0}, -10 * 6 * 0.02f},
        {{-1, 0, 0}, 10 * 6 * 0.02f},
    };
    for (const Case& c : cases) {
        Boot();
        rt::Rigidbody* body = BodyBox("Body", {2, 3, 4});
        body->SetUseGravity(false);
        body->AddForceAtPosition({0, 0, 10}, body->worldCenterOfMass() + c.offset);
        StepPhysics(1);
        EXPECT_NEAR(body->angularVelocity().y, c.expectedSpinY, 0.01f) << c.offset.x;
        ExpectNear(body->velocity(), {0, 0, 0.2f}, 1e-4f);  // F / m x dt, wherever it acts
    }
}

TEST_F(RigidbodyTest, CentreOfMassComesFromTheCollidersUnlessSet) {
    // 1 m^3 at x = -1 and 2 m^3 at x = +2 share 3 kg by volume: the centre is at x = 1.
    rt::GameObject* object = Spawn("Body");
    object->transform()->SetPosition({10, 0, 0});
    auto* body = object->AddComponent<rt::Rigidbody>();
    body->SetMass(3);
    body->SetUseGravity(false);
    object->AddComponent<rt::BoxCollider>()->SetCenter({-1, 0, 0});
    rt::GameObject* child = scene->CreateGameObject("Child", object->transform());
    child->transform()->SetLocalPosition({2, 0, 0});
    child->AddComponent<rt::BoxCollider>()->SetSize({2, 1, 1});

    ExpectNear(body->centerOfMass(), {1, 0, 0}, 1e-4f);
    ExpectNear(body->worldCenterOfMass(), {11, 0, 0}, 1e-4f);

    // A push through the centre of mass moves the body without turning it, wherever that centre is.
    body->AddForceAtPosition({0, 0, 30}, body->worldCenterOfMass());
    StepPhysics(1);
    EXPECT_NEAR(glm::length(body->angularVelocity()), 0.0f, 1e-4f);

    body->SetVelocity({0, 0, 0});
    body->SetCenterOfMass(body->centerOfMass() + rt::Vector3(0, -1, 0));
    ExpectNear(body->centerOfMass(), {1, -1, 0}, 1e-4f);
    ExpectNear(body->position(), object->transform()->position(),
               1e-5f);  // moving the centre moves no object
    body->AddForceAtPosition({0, 0, 30}, object->transform()->TransformPoint({1, 0, 0}));
    StepPhysics(1);
    EXPECT_GT(std::abs(body->angularVelocity().x), 0.1f);  // 1 m above the new centre: it pitches

    body->ResetCenterOfMass();
    ExpectNear(body->centerOfMass(), {1, 0, 0}, 1e-4f);
}

TEST_F(RigidbodyTest, AngularVelocityIsCappedAtMaxAngularVelocity) {
    rt::Rigidbody* body = BodyBox("Car", {0, 5, 0});
    body->SetAngularVelocity({0, 360, 0});
    EXPECT_NEAR(glm::length(body->angularVelocity()), 7.0f, 1e-4f);
    body->SetMaxAngularVelocity(50);
    body->AddTorque({0, 1000, 0});
    StepPhysics(1);
    EXPECT_NEAR(glm::length(body->angularVelocity()), 50.0f, 1e-3f);
}

}  // namespace
