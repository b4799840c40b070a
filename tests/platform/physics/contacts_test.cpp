#include <algorithm>
#include <string>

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

// Each collider of a body collides on its own object's layer: the bus body's shape on a layer that meets
// traffic only, and a wheel child on a layer that meets the road. The body rests on whichever child
// meets the ground, and its report names that child.
TEST_F(ContactTest, EachColliderOfABodyCollidesOnItsOwnObjectsLayer) {
    using rt::Layers::Bus;
    using rt::Layers::Default;
    using rt::Layers::Ground;
    struct Case {
        int rootLayer;
        int wheelLayer;
        float restingY;  // of the body object; below zero when it falls through
    };
    // The root box spans 0..1 m above the object's origin, the wheel box hangs 0.5 m below it.
    const Case cases[] = {
        {Bus, Default, 0.5f},      // only the wheel meets the ground
        {Default, Bus, 0.0f},      // the wheel passes through the ground, the root box rests on it
        {Default, Default, 0.5f},  // both do: the wheel is lowest
        {Bus, Bus, -1.0f},         // neither does
    };
    for (const Case& c : cases) {
        Boot();
        rt::Physics::ResetForTests();
        rt::Physics::IgnoreLayerCollision(Bus, Ground);
        rt::BoxCollider* ground = GroundSlab(Ground);
        rt::GameObject* root = Spawn("Bus");
        root->SetLayer(c.rootLayer);
        root->transform()->SetPosition({0, 1, 0});
        auto* rootBox = root->AddComponent<rt::BoxCollider>();
        rootBox->SetSize({2, 1, 4});
        rootBox->SetCenter({0, 0.5f, 0});
        rt::GameObject* wheel = scene->CreateGameObject("Wheel", root->transform());
        wheel->SetLayer(c.wheelLayer);
        wheel->transform()->SetLocalPosition({0, -0.25f, 0});
        auto* wheelBox = wheel->AddComponent<rt::BoxCollider>();
        wheelBox->SetSize({0.5f, 0.5f, 0.5f});
        auto* body = root->AddComponent<rt::Rigidbody>();
        CollisionRecorder* rootHeard = Record(body);
        CollisionRecorder* wheelHeard = Record(wheelBox);

        StepPhysics(60);
        std::string trace = std::to_string(c.rootLayer) + " " + std::to_string(c.wheelLayer);
        if (c.restingY < 0) {
            EXPECT_LT(root->transform()->position().y, -1.0f) << trace;
            EXPECT_TRUE(rootHeard->entries.empty()) << trace;
            continue;
        }
        EXPECT_NEAR(root->transform()->position().y, c.restingY, 0.03f) << trace;
        EXPECT_EQ(rootHeard->entries.size(), 1u) << trace;
        if (rootHeard->entries.empty()) continue;
        EXPECT_EQ(rootHeard->entries[0].collider, ground) << trace;
        EXPECT_TRUE(wheelHeard->entries.empty()) << trace;
        rt::Collider* restsOn = c.restingY > 0 ? static_cast<rt::Collider*>(wheelBox) : rootBox;
        for (const rt::ContactPoint& p : rootHeard->entries[0].contacts) {
            EXPECT_EQ(p.thisCollider, restsOn) << trace;
            EXPECT_EQ(p.otherCollider, ground) << trace;
        }
    }

    // A child's layer changed while the body rests on it: the body drops onto its other shape.
    Boot();
    rt::Physics::ResetForTests();
    rt::Physics::IgnoreLayerCollision(Bus, Ground);
    GroundSlab(Ground);
    rt::Rigidbody* body = BodyBox("Body", {0, 1, 0}, {1, 1, 1}, Default);
    rt::GameObject* leg = scene->CreateGameObject("Leg", body->transform());
    leg->transform()->SetLocalPosition({0, -0.75f, 0});
    leg->AddComponent<rt::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    StepPhysics(40);
    EXPECT_NEAR(body->position().y, 1.0f, 0.03f);
    leg->SetLayer(Bus);
    StepPhysics(40);
    EXPECT_NEAR(body->position().y, 0.5f, 0.03f);
}

// Between two bodies only the children whose layers meet touch: a traffic car dropped on a body meets
// the body's bus-layer roof and passes through a roof on another layer (and through the ground, which
// cars ignore).
TEST_F(ContactTest, TwoBodiesTouchOnlyThroughChildrenWhoseLayersMeet) {
    using rt::Layers::Bus;
    using rt::Layers::Car;
    using rt::Layers::Default;
    using rt::Layers::Ground;
    for (int roofLayer : {Bus, Default}) {
        Boot();
        rt::Physics::ResetForTests();
        for (int layer = 0; layer < rt::kLayerCount; ++layer) {
            rt::Physics::IgnoreLayerCollision(Bus, layer, layer != Car);
            rt::Physics::IgnoreLayerCollision(Car, layer, layer != Bus);
        }
        GroundSlab(Ground);
        rt::Rigidbody* bus = BodyBox("Bus", {0, 0.5f, 0}, {2, 1, 4}, Default);
        rt::GameObject* roof = scene->CreateGameObject("Roof", bus->transform());
        roof->SetLayer(roofLayer);
        roof->transform()->SetLocalPosition({0, 0.75f, 0});
        auto* roofBox = roof->AddComponent<rt::BoxCollider>();
        roofBox->SetSize({2, 0.5f, 4});
        // Always on the bus layer, so the car and the body pass the broadphase; the car falls clear of it.
        rt::GameObject* bumper = scene->CreateGameObject("Bumper", bus->transform());
        bumper->SetLayer(Bus);
        bumper->transform()->SetLocalPosition({0, 0, 2.25f});
        bumper->AddComponent<rt::BoxCollider>()->SetSize({2, 0.5f, 0.5f});
        rt::Rigidbody* car = BodyBox("Car", {0, 2.5f, 0}, {1, 1, 1}, Car);
        CollisionRecorder* carHeard = Record(car);
        CollisionRecorder* busHeard = Record(bus);

        StepPhysics(60);
        if (roofLayer == Bus) {
            EXPECT_NEAR(car->position().y, 2.0f, 0.03f);  // on the roof, whose top is at 1.5 m
            EXPECT_EQ(carHeard->entries.size(), 1u);
            EXPECT_EQ(busHeard->entries.size(), 2u);  // the ground, then the car
            if (carHeard->entries.size() == 1 && busHeard->entries.size() == 2) {
                EXPECT_EQ(carHeard->entries[0].rigidbody, bus);
                EXPECT_EQ(carHeard->entries[0].collider, roofBox);
                EXPECT_EQ(busHeard->entries[1].rigidbody, car);
                for (const rt::ContactPoint& p : busHeard->entries[1].contacts)
                    EXPECT_EQ(p.thisCollider, roofBox);
            }
        } else {
            EXPECT_LT(car->position().y, -1.0f);
            EXPECT_TRUE(carHeard->entries.empty());
            EXPECT_EQ(busHeard->entries.size(), 1u);
        }
        EXPECT_NEAR(bus->position().y, 0.5f, 0.03f);
    }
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
