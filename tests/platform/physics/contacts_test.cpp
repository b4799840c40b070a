#include <algorithm>

#include "platform/physics/physics_test_world.h"

namespace {

using test::CollisionRecorder;
using test::ExpectNear;

class ContactTest : public test::PhysicsTestWorld {
protected:
    static CollisionRecorder* Record(rt::Component* on) {
        return on->gameObject()->AddComponent<CollisionRecorder>();
    }
    static rt::Collider* ColliderOf(rt::Component* c) {
        return c->gameObject()->GetComponent<rt::Collider>();
    }
};

TEST_F(ContactTest, EachSideHearsOnceWhenAPairStartsTouchingAndAgainAfterItSeparated) {
    rt::BoxCollider* ground = GroundSlab();
    CollisionRecorder* groundHeard = Record(ground);
    rt::Rigidbody* box = BodyBox("Box", {0, 2, 0});
    rt::Collider* boxCollider = ColliderOf(box);
    CollisionRecorder* boxHeard = Record(box);

    StepPhysics(100);  // lands after about 0.55 s, then rests on the ground for the rest
    ASSERT_EQ(boxHeard->entries.size(), 1u);
    ASSERT_EQ(groundHeard->entries.size(), 1u);

    const CollisionRecorder::Entry& onBox = boxHeard->entries[0];
    EXPECT_EQ(onBox.collider, ground);
    EXPECT_EQ(onBox.rigidbody, nullptr);
    EXPECT_EQ(onBox.gameObject, ground->gameObject());
    EXPECT_GT(onBox.relativeVelocity.y, 5.0f);  // a 1.5 m fall: the ground comes up at about 5.4 m/s
    ASSERT_FALSE(onBox.contacts.empty());
    for (const rt::ContactPoint& p : onBox.contacts) {
        ExpectNear(p.normal, {0, 1, 0}, 1e-3f);  // from the ground towards the box
        EXPECT_NEAR(p.point.y, 0, 0.1f);
        EXPECT_LE(std::max(std::abs(p.point.x), std::abs(p.point.z)), 0.51f);
        EXPECT_EQ(p.thisCollider, boxCollider);
        EXPECT_EQ(p.otherCollider, ground);
    }

    const CollisionRecorder::Entry& onGround = groundHeard->entries[0];
    EXPECT_EQ(onGround.collider, boxCollider);
    EXPECT_EQ(onGround.rigidbody, box);
    EXPECT_EQ(onGround.gameObject, box->gameObject());
    EXPECT_LT(onGround.relativeVelocity.y, -5.0f);
    ASSERT_EQ(onGround.contacts.size(), onBox.contacts.size());
    ExpectNear(onGround.contacts[0].normal, {0, -1, 0}, 1e-3f);
    EXPECT_EQ(onGround.contacts[0].thisCollider, ground);

    box->transform()->SetPosition({0, 2, 0});
    box->SetVelocity({0, 0, 0});
    StepPhysics(100);
    EXPECT_EQ(boxHeard->entries.size(), 2u);
    EXPECT_EQ(groundHeard->entries.size(), 2u);
}

TEST_F(ContactTest, ABodysContactsGoToItsObjectAndNameTheChildCollider) {
    GroundSlab();
    rt::GameObject* root = Spawn("Bus");
    root->transform()->SetPosition({0, 1, 0});
    auto* body = root->AddComponent<rt::Rigidbody>();
    rt::GameObject* hull = scene->CreateGameObject("Hull", root->transform());
    hull->transform()->SetLocalPosition({0, -0.25f, 0});
    auto* hullBox = hull->AddComponent<rt::BoxCollider>();
    hullBox->SetSize({2, 0.5f, 4});
    CollisionRecorder* rootHeard = Record(body);
    CollisionRecorder* hullHeard = Record(hullBox);

    StepPhysics(60);
    ASSERT_EQ(rootHeard->entries.size(), 1u);
    EXPECT_TRUE(hullHeard->entries.empty());
    for (const rt::ContactPoint& p : rootHeard->entries[0].contacts) EXPECT_EQ(p.thisCollider, hullBox);
    EXPECT_NEAR(root->transform()->position().y, 0.5f, 0.02f);  // the hull's bottom rests on the ground
}

// The crash case: a traffic car moved by its transform drives into the dynamic bus. Static and
// kinematic shapes never report against each other.
TEST_F(ContactTest, KinematicBodiesReportAgainstDynamicOnesOnly) {
    rt::BoxCollider* ground = GroundSlab();
    rt::Rigidbody* bus = BodyBox("Bus", {0, 0.5f, 0});
    rt::Rigidbody* car = BodyBox("Car", {-3, 0.5f, 0});
    car->SetIsKinematic(true);
    CollisionRecorder* busHeard = Record(bus);
    CollisionRecorder* carHeard = Record(car);
    CollisionRecorder* groundHeard = Record(ground);

    // Both wait long enough for Bullet to put resting bodies to sleep; the car must still wake the bus.
    StepPhysics(150);
    EXPECT_TRUE(bus->IsSleeping());
    for (int i = 1; i <= 60; ++i) {  // 2.5 m/s, through where the bus stood
        car->transform()->SetPosition({-3 + 0.05f * static_cast<float>(i), 0.5f, 0});
        StepPhysics(1);
    }
    ASSERT_EQ(carHeard->entries.size(), 1u);
    EXPECT_EQ(carHeard->entries[0].rigidbody, bus);
    ASSERT_EQ(busHeard->entries.size(), 2u);
    EXPECT_EQ(busHeard->entries[0].collider, ground);
    EXPECT_EQ(busHeard->entries[1].rigidbody, car);
    ASSERT_EQ(groundHeard->entries.size(), 1u);
    EXPECT_EQ(groundHeard->entries[0].rigidbody, bus);
    EXPECT_GT(bus->position().x, 0.05f);  // pushed away
}

// Rebuilding a body takes it out of the Bullet world for a moment; a pair that keeps touching through
// that is not a new contact.
TEST_F(ContactTest, RebuildingARestingBodyIsNoNewContact) {
    GroundSlab();
    rt::Rigidbody* box = BodyBox("Box", {0, 0.5f, 0});
    CollisionRecorder* heard = Record(box);
    StepPhysics(20);
    ASSERT_EQ(heard->entries.size(), 1u);

    box->SetMass(5);
    StepPhysics(5);
    box->SetCenterOfMass({0, -0.2f, 0});
    StepPhysics(5);
    rt::GameObject* roof = scene->CreateGameObject("Roof", box->transform());
    roof->transform()->SetLocalPosition({0, 0.75f, 0});
    roof->AddComponent<rt::BoxCollider>()->SetSize({1, 0.5f, 1});
    StepPhysics(5);
    roof->SetActive(false);
    StepPhysics(5);
    EXPECT_EQ(heard->entries.size(), 1u);
    EXPECT_NEAR(box->position().y, 0.5f, 0.02f);

    // Out of contacts and back: that is a new contact.
    box->gameObject()->GetComponent<rt::BoxCollider>()->SetEnabled(false);
    StepPhysics(1);
    box->gameObject()->GetComponent<rt::BoxCollider>()->SetEnabled(true);
    box->transform()->SetPosition({0, 0.5f, 0});
    StepPhysics(5);
    EXPECT_EQ(heard->entries.size(), 2u);
}

TEST_F(ContactTest, TheLayerMatrixDecidesWhichPairsCollide) {
    using rt::Layers::Bus;
    using rt::Layers::Car;
    using rt::Layers::Ground;
    struct Case {
        int boxLayer;
        bool ignoreBusGround;
        bool restsOnGround;
    };
    const Case cases[] = {
        {Bus, false, true}, {Bus, true, false}, {Car, true, true},  // only the Bus-Ground pair is ignored
    };
    for (const Case& c : cases) {
        Boot();
        rt::Physics::ResetForTests();
        rt::Physics::IgnoreLayerCollision(Bus, Ground, c.ignoreBusGround);
        EXPECT_EQ(rt::Physics::GetIgnoreLayerCollision(Ground, Bus), c.ignoreBusGround);
        GroundSlab(Ground);
        rt::Rigidbody* box = BodyBox("Box", {0, 1, 0}, {1, 1, 1}, c.boxLayer);
        CollisionRecorder* heard = Record(box);
        StepPhysics(60);
        EXPECT_EQ(box->position().y > 0.4f, c.restsOnGround) << c.boxLayer << " " << c.ignoreBusGround;
        EXPECT_EQ(heard->entries.size(), c.restsOnGround ? 1u : 0u);
    }

    // Changed while the box rests: it drops through from the next step on.
    Boot();
    rt::Physics::ResetForTests();
    GroundSlab(Ground);
    rt::Rigidbody* box = BodyBox("Box", {0, 0.5f, 0}, {1, 1, 1}, Bus);
    StepPhysics(30);
    EXPECT_NEAR(box->position().y, 0.5f, 0.02f);
    rt::Physics::IgnoreLayerCollision(Ground, Bus);
    StepPhysics(30);
    EXPECT_LT(box->position().y, 0.0f);

    EXPECT_THROW(rt::Physics::IgnoreLayerCollision(0, 32), std::invalid_argument);
    EXPECT_THROW(rt::Physics::GetIgnoreLayerCollision(-1, 0), std::invalid_argument);
}

TEST_F(ContactTest, AFailingHandlerIsReportedAndTheOthersStillHear) {
    GroundSlab();
    rt::Rigidbody* box = BodyBox("Box", {0, 0.6f, 0});
    CollisionRecorder* failing = Record(box);
    failing->throws = true;
    CollisionRecorder* disabled = Record(box);
    disabled->SetEnabled(false);
    CollisionRecorder* after = Record(box);

    StepPhysics(10);
    EXPECT_EQ(failing->entries.size(), 1u);
    EXPECT_TRUE(disabled->entries.empty());
    EXPECT_EQ(after->entries.size(), 1u);
    ASSERT_EQ(hookErrors.size(), 1u);
    EXPECT_NE(hookErrors[0].hook.find("CollisionRecorder.OnCollisionEnter"), std::string::npos);
    EXPECT_EQ(hookErrors[0].message, "handler failed");
}

}  // namespace
