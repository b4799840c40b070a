/*
 * Sets poses on spawned objects and compares what the transforms report with vectors worked out by
 * hand, then checks the parent, sibling and path rules of the hierarchy. Without rotation, forward
 * is +z, up is +y and right is +x, and every expected vector builds on that. No test steps a
 * frame, so each change has to be readable as soon as the call returns.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "support/test_world.h"

namespace {

using test::TestWorld;

// The tolerance is absolute and applies to each component separately, so much larger coordinates
// would need a larger `eps` to absorb float rounding.
void ExpectNear(const rt::Vector3& actual, const rt::Vector3& expected, float eps = 1e-4f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, eps)))
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", " << expected.y
        << ", " << expected.z << ")";
}

class TransformTest : public TestWorld {};

TEST_F(TransformTest, WorldPoseFollowsTheParentChain) {
    rt::Transform* parent = Spawn("parent")->transform();
    parent->SetPosition({10, 0, 0});
    parent->SetRotation(rt::Euler(0, 90, 0));  // forward becomes +x
    parent->SetLocalScale({2, 2, 2});
    rt::Transform* child = scene->CreateGameObject("child", parent)->transform();
    child->SetLocalPosition({0, 0, 1});

    // Scale turns (0, 0, 1) into (0, 0, 2), the yaw turns that into (2, 0, 0), and the parent's
    // position adds 10 on x.
    ExpectNear(child->position(), {12, 0, 0});
    ExpectNear(child->forward(), {1, 0, 0});
    ExpectNear(parent->right(), {0, 0, -1});
    ExpectNear(child->lossyScale(), {2, 2, 2});

    parent->SetPosition({0, 5, 0});  // children see the change at once
    ExpectNear(child->position(), {2, 5, 0});
}

TEST_F(TransformTest, PointsRoundTripThroughLocalSpace) {
    rt::Transform* t = Spawn()->transform();
    t->SetPositionAndRotation({1, 2, 3}, rt::Euler(30, 45, 10));
    // Uneven scale combined with rotation makes the order of the inverse steps matter; undoing
    // them in the wrong order would not return the same point.
    t->SetLocalScale({1, 2, 3});
    rt::Vector3 local{0.5f, -1, 4};
    ExpectNear(t->InverseTransformPoint(t->TransformPoint(local)), local);
    ExpectNear(t->InverseTransformDirection(t->TransformDirection({0, 0, 1})), {0, 0, 1});
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalPose) {
    rt::Transform* parent = Spawn("parent")->transform();
    parent->SetPositionAndRotation({5, 0, 0}, rt::Euler(0, 180, 0));
    rt::Transform* a = Spawn("a")->transform();
    a->SetPosition({1, 1, 1});
    a->SetParent(parent, true);
    ExpectNear(a->position(), {1, 1, 1});
    // The offset from the parent is (-4, 1, 1), and undoing the half turn about y flips x and z.
    ExpectNear(a->localPosition(), {4, 1, -1});

    rt::Transform* b = Spawn("b")->transform();
    b->SetLocalPosition({1, 0, 0});
    b->SetParent(parent, false);
    ExpectNear(b->localPosition(), {1, 0, 0});
    // The kept local offset (1, 0, 0) is turned to (-1, 0, 0) and added to the parent's x of 5.
    ExpectNear(b->position(), {4, 0, 0});
    EXPECT_EQ(parent->childCount(), 2);
    EXPECT_EQ(b->GetSiblingIndex(), 1);

    // `a` is already a child of `parent`, so this would close a loop; it is refused with an
    // exception.
    EXPECT_THROW(parent->SetParent(a), std::invalid_argument);
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    rt::Transform* t = Spawn()->transform();
    t->SetPosition({0, 10, -10});
    t->LookAt(rt::Vector3{0, 0, 0});
    // The offset to the target is (0, -10, 10), which has this direction.
    ExpectNear(t->forward(), glm::normalize(rt::Vector3{0, -1, 1}));
    EXPECT_GT(t->up().y, 0.0f);
    ExpectNear(t->right(), {1, 0, 0});
}

TEST_F(TransformTest, EulerAppliesRollPitchThenYaw) {
    struct Case {
        rt::Vector3 euler;
        rt::Vector3 forward;
        rt::Vector3 up;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},
        {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},   // pitching down 90 degrees
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},   // rolling left
        {{90, 90, 0}, {0, -1, 0}, {1, 0, 0}},  // pitch, then yaw about world up
    };
    for (const Case& c : cases) {
        rt::Quaternion q = rt::Euler(c.euler);
        // The last row tells the orders apart. Pitch takes up to +z and yaw then takes it to +x;
        // with yaw first, up would end at +z and forward at +x.
        ExpectNear(q * rt::Vec3::forward, c.forward);
        ExpectNear(q * rt::Vec3::up, c.up);
    }
}

TEST_F(TransformTest, FindFollowsNamePaths) {
    rt::GameObject* root = Spawn("root");
    rt::GameObject* a = scene->CreateGameObject("a", root->transform());
    rt::GameObject* b = scene->CreateGameObject("b", a->transform());
    EXPECT_EQ(root->transform()->Find("a"), a->transform());
    EXPECT_EQ(root->transform()->Find("a/b"), b->transform());
    EXPECT_EQ(root->transform()->Find("a/c"), nullptr);
    // "b" exists, but as a grandchild: each path segment matches direct children only, and a miss
    // gives null.
    EXPECT_EQ(root->transform()->Find("b"), nullptr);
}

}  // namespace
