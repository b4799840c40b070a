#include "platform/physics/physics_test_world.h"

#include "platform/physics/bullet_block_pool.h"

namespace {

class PhysicsWorldTest : public test::PhysicsTestWorld {};

TEST_F(PhysicsWorldTest, OneStepPerFixedStepAndNoneWhileTimeStands) {
    rt::PhysicsWorld* world = rt::PhysicsWorld::Get();
    ASSERT_NE(world, nullptr);
    Step(1, 0.1);  // five fixed steps of 0.02 s
    EXPECT_EQ(world->stepCount(), 5);
    rt::Time::SetTimeScale(0);
    Step(10, 0.1);
    EXPECT_EQ(world->stepCount(), 5);
}

TEST_F(PhysicsWorldTest, EachEngineGetsAFreshWorld) {
    BodyBox("Box", {0, 0, 5}, {2, 2, 1})->SetIsKinematic(true);
    StepPhysics(3);
    rt::RaycastHit hit;
    ASSERT_TRUE(rt::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50, rt::kAllLayers, hit));

    Boot();
    rt::PhysicsWorld* world = rt::PhysicsWorld::Get();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->stepCount(), 0);
    EXPECT_FALSE(rt::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50, rt::kAllLayers, hit));

    engine.reset();
    EXPECT_EQ(rt::PhysicsWorld::Get(), nullptr);
    EXPECT_FALSE(rt::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50, rt::kAllLayers, hit));
}

// FixedUpdate runs before the step it feeds: a force added there moves the body in that same step,
// and the next FixedUpdate reads the pose the step wrote.
class Pusher : public rt::Component {
public:
    rt::Rigidbody* body = nullptr;
    std::vector<float> seenX;

protected:
    void FixedUpdate() override {
        seenX.push_back(body->position().x);
        body->AddForce({50, 0, 0});
    }
};

TEST_F(PhysicsWorldTest, ForcesFromFixedUpdateActInThatStep) {
    rt::Rigidbody* body = BodyBox("Body", {0, 0, 0});
    body->SetUseGravity(false);
    auto* pusher = Spawn("Driver")->AddComponent<Pusher>();
    pusher->body = body;
    StepPhysics(3);
    // x after n steps of a = 50 m/s^2: a dt^2 n (n + 1) / 2.
    ASSERT_EQ(pusher->seenX.size(), 3u);
    EXPECT_FLOAT_EQ(pusher->seenX[0], 0);
    EXPECT_NEAR(pusher->seenX[1], 50 * 0.0004f * 1, 1e-5f);
    EXPECT_NEAR(pusher->seenX[2], 50 * 0.0004f * 3, 1e-5f);
}

// A body hidden and shown again (a pooled car) gives its Bullet blocks back and takes the same
// ones again, so a round trip after the first needs nothing new from the heap.
TEST_F(PhysicsWorldTest, ABodyHiddenAndShownAgainReusesItsBulletBlocks) {
    if (!rt::BulletBlockPool::Installed()) GTEST_SKIP() << "sanitizer build: Bullet allocates from the heap";
    rt::Rigidbody* car = BodyBox("Car", {0, 1, 0}, {2, 1, 4});
    car->SetIsKinematic(true);
    StepPhysics(2);
    const std::size_t shownFree = rt::BulletBlockPool::FreeBlocks();
    car->gameObject()->SetActive(false);
    StepPhysics(2);
    const std::size_t hiddenFree = rt::BulletBlockPool::FreeBlocks();
    EXPECT_GT(hiddenFree, shownFree);  // its broadphase entry went back to the pool
    for (int round = 0; round < 3; ++round) {
        car->gameObject()->SetActive(true);
        StepPhysics(2);
        EXPECT_EQ(rt::BulletBlockPool::FreeBlocks(), shownFree) << "round " << round;
        car->gameObject()->SetActive(false);
        StepPhysics(2);
        EXPECT_EQ(rt::BulletBlockPool::FreeBlocks(), hiddenFree) << "round " << round;
    }
    rt::RaycastHit hit;
    car->gameObject()->SetActive(true);
    StepPhysics(1);
    EXPECT_TRUE(rt::Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, rt::kAllLayers, hit));
}

}  // namespace
