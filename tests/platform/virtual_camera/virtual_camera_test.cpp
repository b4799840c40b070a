#include "platform/virtual_camera/virtual_camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/rendering/camera.h"
#include "platform/virtual_camera/camera_brain.h"
#include "support/test_world.h"

namespace {

void ExpectNear(const rt::Vector3& actual, const rt::Vector3& expected, float tolerance,
                const std::string& what = {}) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

float AngleDegrees(const rt::Quaternion& a, const rt::Quaternion& b) {
    const float dot = std::min(1.0f, std::fabs(glm::dot(a, b)));
    return glm::degrees(2 * std::acos(dot));
}

class VirtualCameraTest : public test::TestWorld {
protected:
    rt::VirtualCamera* MakeCamera(const std::string& name, int priority = 10) {
        auto* camera = Spawn(name)->AddComponent<rt::VirtualCamera>();
        camera->SetPriority(priority);
        return camera;
    }
    rt::Transform* MakeTarget(const rt::Vector3& position, float yawDegrees = 0) {
        rt::Transform* target = Spawn("Target")->transform();
        target->SetPosition(position);
        target->SetEulerAngles({0, yawDegrees, 0});
        return target;
    }
};

// The offset turns with the target's heading only: a pitched or rolled target does not tilt the view.
TEST_F(VirtualCameraTest, FollowOffsetTurnsWithTheTargetsHeadingAndTheFirstUpdateSnaps) {
    rt::VirtualCamera* camera = MakeCamera("Follow");
    rt::Transform* target = MakeTarget({10, 0, 5});
    target->SetEulerAngles({20, 90, 10});  // facing +x, nose up, rolled
    camera->SetFollowOffset({0, 6, -10});
    camera->SetLookAtOffset({0, 1, 0});
    camera->SetFollow(target);
    camera->SetLookAt(target);
    Step();

    // Behind a target facing +x is -x.
    ExpectNear(camera->statePosition(), {0, 6, 5}, 1e-4f);
    ExpectNear(camera->transform()->position(), {0, 6, 5}, 1e-4f);
    const rt::Vector3 toAim = glm::normalize(rt::Vector3{10, 1, 5} - rt::Vector3{0, 6, 5});
    ExpectNear(camera->transform()->forward(), toAim, 1e-4f);
}

// Exponential damping covers 1 - e^(-t/d) of the gap whatever the frame length, each axis with its
// own time; a zero time is rigid.
TEST_F(VirtualCameraTest, PositionDampingIsPerAxisAndIndependentOfFrameRate) {
    struct Case {
        double frameDelta;
    };
    const Case cases[] = {{1.0 / 30}, {1.0 / 60}, {1.0 / 144}};
    for (const Case& c : cases) {
        Boot();
        rt::VirtualCamera* camera = MakeCamera("Follow");
        rt::Transform* target = MakeTarget({0, 0, 0});
        camera->SetFollowOffset({0, 0, 0});
        camera->SetPositionDamping({0.5f, 0, 2});
        camera->SetFollow(target);
        Step(1, c.frameDelta);
        ExpectNear(camera->statePosition(), {0, 0, 0}, 1e-5f);

        target->SetPosition({10, 10, 10});
        StepSeconds(1.0, c.frameDelta);
        const std::string what = "frame " + std::to_string(c.frameDelta);
        const float x = 10 * (1 - std::exp(-1.0f / 0.5f));
        const float z = 10 * (1 - std::exp(-1.0f / 2.0f));
        ExpectNear(camera->statePosition(), {x, 10, z}, 2e-3f, what);
    }
}

// Damping runs in the target's heading frame: lag "behind" a target facing +x is along x.
TEST_F(VirtualCameraTest, DampingAxesFollowTheTargetsHeading) {
    rt::VirtualCamera* camera = MakeCamera("Follow");
    rt::Transform* target = MakeTarget({0, 0, 0}, 90);
    camera->SetFollowOffset({0, 0, 0});
    camera->SetPositionDamping({0, 0, 1});  // only along the target's way
    camera->SetFollow(target);
    Step();

    target->SetPosition({5, 0, 5});  // 5 m ahead of it (world x) and 5 m to its left (world z)
    Step();
    const rt::Vector3 p = camera->statePosition();
    EXPECT_NEAR(p.z, 5, 1e-4f);  // sideways for this target: rigid
    EXPECT_LT(p.x, 1);           // along its way: damped
    EXPECT_GT(p.x, 0);
}

TEST_F(VirtualCameraTest, LookAtDampingShrinksTheAngleExponentially) {
    rt::VirtualCamera* camera = MakeCamera("Look");
    rt::Transform* target = MakeTarget({0, 0, 10});
    camera->SetLookAtOffset({0, 0, 0});
    camera->SetRotationDamping(0.3f);
    camera->SetLookAt(target);
    Step();
    const rt::Quaternion start = camera->stateRotation();

    target->SetPosition({10, 0, 0});  // 90 degrees to the right
    StepSeconds(0.3);
    const rt::Quaternion goal = rt::LookRotation({1, 0, 0});
    EXPECT_NEAR(AngleDegrees(camera->stateRotation(), goal), 90 * std::exp(-1.0f), 0.5f);
    EXPECT_NEAR(AngleDegrees(start, goal), 90, 1e-3f);
}

TEST_F(VirtualCameraTest, ClearingTheTargetsFreezesThePose) {
    rt::VirtualCamera* camera = MakeCamera("Follow");
    rt::Transform* target = MakeTarget({0, 0, 0});
    camera->SetFollow(target);
    camera->SetLookAt(target);
    Step();
    target->SetPosition({3, 0, 8});
    Step(10);
    const rt::Vector3 position = camera->statePosition();
    const rt::Quaternion rotation = camera->stateRotation();

    camera->SetFollow(nullptr);
    camera->SetLookAt(nullptr);
    target->SetPosition({50, 0, 50});
    Step(30);
    ExpectNear(camera->statePosition(), position, 1e-5f);
    EXPECT_LT(AngleDegrees(camera->stateRotation(), rotation), 1e-2f);

    // A destroyed target counts as cleared too.
    camera->SetFollow(target);
    Step(5);
    rt::Object::Destroy(target->gameObject());
    Step();
    const rt::Vector3 afterDestroy = camera->statePosition();
    Step(5);
    ExpectNear(camera->statePosition(), afterDestroy, 1e-5f);
}

TEST_F(VirtualCameraTest, ReactivationSnapsInsteadOfChasing) {
    rt::VirtualCamera* camera = MakeCamera("Follow");
    rt::Transform* target = MakeTarget({0, 0, 0});
    camera->SetFollowOffset({0, 2, -4});
    camera->SetPositionDamping({5, 5, 5});
    camera->SetFollow(target);
    Step();
    camera->gameObject()->SetActive(false);
    target->SetPosition({100, 0, 0});
    camera->gameObject()->SetActive(true);
    Step();
    ExpectNear(camera->statePosition(), {100, 2, -4}, 1e-4f);
}

TEST_F(VirtualCameraTest, TheLiveCameraIsTheHighestPriorityThenTheMostRecent) {
    auto* brain = Spawn("Real")->AddComponent<rt::CameraBrain>();
    brain->SetDefaultBlend(0);
    rt::VirtualCamera* a = MakeCamera("A", 10);
    rt::VirtualCamera* b = MakeCamera("B", 20);
    rt::VirtualCamera* c = MakeCamera("C", 20);
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), c);  // equal priority: the later activation

    b->gameObject()->SetActive(false);
    b->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);

    b->SetEnabled(false);
    c->SetEnabled(false);
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);

    a->SetEnabled(false);
    const rt::Vector3 parked = brain->transform()->position();
    Step();
    ExpectNear(brain->transform()->position(), parked, 0);  // no live camera: the real one stays put
}

// The first live camera is cut to; a change blends from where the real camera was, eased in and out,
// and ends exactly on the new camera.
TEST_F(VirtualCameraTest, TheBrainCutsToTheFirstCameraAndBlendsBetweenLaterOnes) {
    rt::EngineConfig quarterSecondFrames;
    quarterSecondFrames.fixedDeltaTime = 0.05f;
    Boot(quarterSecondFrames);
    rt::GameObject* real = Spawn("Real");
    auto* lens = real->AddComponent<rt::Camera>();
    auto* brain = real->AddComponent<rt::CameraBrain>();
    brain->SetDefaultBlend(1.0f);
    rt::VirtualCamera* a = MakeCamera("A", 10);
    a->transform()->SetPosition({0, 0, 0});
    a->SetFieldOfView(40);
    Step(1, 0.25);
    ExpectNear(real->transform()->position(), {0, 0, 0}, 1e-5f);
    EXPECT_FLOAT_EQ(brain->blendProgress(), 1);
    EXPECT_FLOAT_EQ(lens->fieldOfView(), 40);

    rt::VirtualCamera* b = MakeCamera("B", 20);
    b->transform()->SetPosition({8, 0, 0});
    b->SetFieldOfView(80);
    struct Expected {
        float x;
        float fov;
    };
    // Eased progress after 0, 0.25, 0.5, 0.75 and 1 s: 0, 4t^3 = 0.0625, 0.5, 0.9375, done.
    const Expected timeline[] = {{0, 40}, {0.5f, 42.5f}, {4, 60}, {7.5f, 77.5f}, {8, 80}};
    for (const Expected& e : timeline) {
        Step(1, 0.25);
        EXPECT_NEAR(real->transform()->position().x, e.x, 1e-4f);
        EXPECT_NEAR(lens->fieldOfView(), e.fov, 1e-3f);
    }
    EXPECT_FLOAT_EQ(brain->blendProgress(), 1);

    // The new camera moving during a blend is followed: the blend ends where it is now.
    a->SetPriority(30);
    Step(1, 0.25);
    a->transform()->SetPosition({0, 5, 0});
    Step(4, 0.25);
    ExpectNear(real->transform()->position(), {0, 5, 0}, 1e-4f);

    // A brain enabled again (its rig shown for the next level) cuts to whatever is live then.
    brain->SetEnabled(false);
    a->SetEnabled(false);
    brain->SetEnabled(true);
    Step(1, 0.25);
    ExpectNear(real->transform()->position(), {8, 0, 0}, 1e-5f);
    EXPECT_FLOAT_EQ(brain->blendProgress(), 1);
}

}  // namespace
