/*
 * Checks that a handle which has recorded a set of bodies can later put the surviving ones back
 * under their recorded parent, in their recorded local pose, at rest and asleep, and pass them to
 * an optional callback. The fixture hangs two bodies under one parent; the tests record, move
 * bodies under a second parent with new poses and velocities, then reset. Neither parent sits at
 * the origin, so mixing up local and world positions would show.
 */
#include "vehicle/rigidbodies_handle.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/physics/physics_test_world.h"

namespace Game {
namespace {

class RigidbodiesHandleTest : public test::PhysicsTestWorld {
protected:
    void SetUp() override {
        PhysicsTestWorld::SetUp();
        parent = Spawn("Parent");
        parent->transform()->SetPosition({5, 0, 0});
        other = Spawn("Other");
        other->transform()->SetPosition({0, 0, 20});
        first = Child("First", {1, 2, 3});
        second = Child("Second", {-1, 4, 0});
    }
    // Position, rotation and scale all differ from their defaults, so a reset that missed one of
    // them would fail. Parenting comes first because the local values set after it count from the
    // parent.
    rt::Rigidbody* Child(const char* name, const rt::Vector3& local) {
        rt::Rigidbody* body = BodyBox(name, {0, 0, 0});
        body->transform()->SetParent(parent->transform(), false);
        body->transform()->SetLocalPosition(local);
        body->transform()->SetLocalRotation(rt::Euler(0, 30, 0));
        body->transform()->SetLocalScale({1, 2, 1});
        return body;
    }
    // Moves the body elsewhere, under another parent, and sets it moving.
    void Disturb(rt::Rigidbody* body) {
        body->transform()->SetParent(other->transform(), false);
        body->transform()->SetLocalPosition({7, 7, 7});
        body->transform()->SetLocalRotation(rt::Euler(45, 0, 0));
        body->transform()->SetLocalScale({3, 3, 3});
        body->SetVelocity({1, 2, 3});
        body->SetAngularVelocity({0, 1, 0});
    }
    void ExpectRestored(rt::Rigidbody* body, const rt::Vector3& local) {
        const rt::Transform* t = body->transform();
        EXPECT_EQ(t->parent(), parent->transform());
        test::ExpectNear(t->localPosition(), local, 1e-5f);
        // A quaternion and its negation are the same rotation, so the dot product may be 1 or -1.
        EXPECT_NEAR(glm::abs(glm::dot(t->localRotation(), rt::Euler(0, 30, 0))), 1, 1e-5f);
        test::ExpectNear(t->localScale(), {1, 2, 1}, 1e-5f);
        test::ExpectNear(body->velocity(), rt::Vec3::zero, 1e-6f);
        test::ExpectNear(body->angularVelocity(), rt::Vec3::zero, 1e-6f);
        EXPECT_TRUE(body->IsSleeping());
    }

    rt::GameObject* parent = nullptr;
    rt::GameObject* other = nullptr;
    rt::Rigidbody* first = nullptr;
    rt::Rigidbody* second = nullptr;
    RigidbodiesHandle handle;
    std::vector<rt::Rigidbody*> called;
    std::function<void(rt::Rigidbody&)> record = [this](rt::Rigidbody& body) { called.push_back(&body); };
};

TEST_F(RigidbodiesHandleTest, ResetPutsRecordedBodiesBackAtRestInRecordOrder) {
    // The reverse of creation order, so the callback order checked below must follow the record.
    const std::vector<rt::Rigidbody*> bodies{second, first};
    handle.RecordRigidbodies(bodies);
    StepPhysics(1);
    Disturb(first);
    Disturb(second);

    handle.ResetRigidbodies(record);
    ExpectRestored(first, {1, 2, 3});
    ExpectRestored(second, {-1, 4, 0});
    EXPECT_EQ(called, bodies);
}

TEST_F(RigidbodiesHandleTest, ASecondRecordReplacesTheFirst) {
    const std::vector<rt::Rigidbody*> firstSet{first, second};
    handle.RecordRigidbodies(firstSet);
    // Moved between the two records: the reset must bring back {0, 9, 0} from the second, not {-1,
    // 4, 0} from the first.
    second->transform()->SetLocalPosition({0, 9, 0});
    const std::vector<rt::Rigidbody*> secondSet{second};
    handle.RecordRigidbodies(secondSet);
    Disturb(first);
    Disturb(second);

    handle.ResetRigidbodies(record);
    ASSERT_EQ(handle.Rigidbodies().size(), 1u);
    ExpectRestored(second, {0, 9, 0});
    EXPECT_EQ(first->transform()->parent(), other->transform());  // no longer recorded: left alone
    EXPECT_EQ(called, secondSet);
}

TEST_F(RigidbodiesHandleTest, DestroyedBodiesAreSkippedAndTheCallbackIsOptional) {
    const std::vector<rt::Rigidbody*> bodies{first, second};
    handle.RecordRigidbodies(bodies);
    rt::Object::Destroy(first->gameObject());
    Disturb(second);
    StepPhysics(1);  // the destroy takes effect at the end of the frame

    // Without a callback the reset still restores the survivor; repeating it with one shows that a
    // record can be used more than once.
    handle.ResetRigidbodies();
    ExpectRestored(second, {-1, 4, 0});
    handle.ResetRigidbodies(record);
    EXPECT_EQ(called, std::vector<rt::Rigidbody*>{second});
}

}  // namespace
}  // namespace Game
