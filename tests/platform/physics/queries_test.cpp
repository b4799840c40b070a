#include <algorithm>
#include <functional>

#include "platform/physics/physics_test_world.h"

namespace {

using rt::LayerBit;
using rt::Layers::Bus;
using rt::Layers::Car;
using rt::Layers::Ground;
using test::ExpectNear;

class PhysicsQueryTest : public test::PhysicsTestWorld {};

// Bullet's own ray filter also asks the hit object's mask to accept the ray, so a ground layer that
// collides with little is silently missed; here only the ray's mask decides.
TEST_F(PhysicsQueryTest, RaySeesExactlyTheLayersInItsMask) {
    rt::BoxCollider* ground = GroundSlab(Ground);
    rt::Rigidbody* car = BodyBox("Car", {0, 2, 0}, {1, 1, 1}, Car);
    car->SetIsKinematic(true);
    for (int layer = 0; layer < rt::kLayerCount; ++layer) rt::Physics::IgnoreLayerCollision(Ground, layer);

    struct Case {
        int mask;
        rt::Collider* expected;
        float distance;
    };
    const Case cases[] = {
        {LayerBit(Ground), ground, 10},
        {LayerBit(Car), car->gameObject()->GetComponent<rt::Collider>(), 7.5f},
        {LayerBit(Ground) | LayerBit(Car), car->gameObject()->GetComponent<rt::Collider>(), 7.5f},
        {LayerBit(Bus), nullptr, 0},
        {0, nullptr, 0},
    };
    for (const Case& c : cases) {
        rt::RaycastHit hit;
        bool any = rt::Physics::Raycast({0, 10, 0}, {0, -2, 0}, 100, c.mask, hit);
        EXPECT_EQ(any, c.expected != nullptr) << "mask " << c.mask;
        EXPECT_EQ(hit.collider, c.expected) << "mask " << c.mask;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << "mask " << c.mask;
        if (any) ExpectNear(hit.normal, {0, 1, 0}, 1e-4f);
    }

    rt::RaycastHit shortHit;
    EXPECT_FALSE(rt::Physics::Raycast({0, 10, 0}, {0, -1, 0}, 7, rt::kAllLayers, shortHit));
}

// A ray whose layers hold few objects tests them one by one; it must answer as the broadphase walk that
// rays on crowded layers take: the same closest hit, a body on two of the ray's layers counted once.
TEST_F(PhysicsQueryTest, RaysOnSparseLayersAnswerAsOnCrowdedOnes) {
    GroundSlab(Ground);
    StaticBox("Kerb", {3, 0.25f, 0}, {1, 0.5f, 4}, Ground);
    rt::Rigidbody* car = BodyBox("Car", {-3, 1, 0}, {1, 1, 1}, Car);
    car->SetIsKinematic(true);
    rt::GameObject* roof = scene->CreateGameObject("Roof", car->transform());
    roof->SetLayer(Ground);
    roof->transform()->SetLocalPosition({0, 1, 0});
    roof->AddComponent<rt::BoxCollider>();
    struct Ray {
        rt::Vector3 from, direction;
        float distance;
    };
    const Ray rays[] = {
        {{0, 5, 0}, {0, -1, 0}, 10},          // the slab
        {{3, 5, 0}, {0, -1, 0}, 10},          // the kerb on the slab
        {{-3, 5, 0}, {0, -1, 0}, 10},         // the roof, then the car under it
        {{-3, 1, 0}, {0, -1, 0}, 10},         // starts inside the car: the slab under it
        {{0, 5, 0}, {0, -1, 0}, 4.5f},        // short of everything
        {{-10, 0.4f, -1}, {1, 0, 0.1f}, 30},  // skims over the slab into the kerb
    };
    const int masks[] = {LayerBit(Ground), LayerBit(Ground) | LayerBit(Car), LayerBit(Car)};

    auto castAll = [&] {
        std::vector<rt::RaycastHit> hits;
        for (int mask : masks) {
            for (const Ray& r : rays) {
                rt::RaycastHit hit;
                rt::Physics::Raycast(r.from, r.direction, r.distance, mask, hit);
                hits.push_back(hit);
            }
        }
        return hits;
    };
    StepPhysics(1);
    const std::vector<rt::RaycastHit> sparse = castAll();
    for (int i = 0; i < 12; ++i) StaticBox("Far", {500.0f + 3 * i, 0, 500}, {1, 1, 1}, i % 2 ? Ground : Car);
    StepPhysics(1);
    const std::vector<rt::RaycastHit> crowded = castAll();

    ASSERT_EQ(sparse.size(), crowded.size());
    int hitCount = 0;
    for (size_t i = 0; i < sparse.size(); ++i) {
        EXPECT_EQ(sparse[i].collider, crowded[i].collider) << "ray " << i;
        EXPECT_EQ(sparse[i].rigidbody, crowded[i].rigidbody) << "ray " << i;
        EXPECT_FLOAT_EQ(sparse[i].distance, crowded[i].distance) << "ray " << i;
        EXPECT_TRUE(sparse[i].normal == crowded[i].normal) << "ray " << i;
        if (crowded[i].collider != nullptr) ++hitCount;
    }
    EXPECT_EQ(hitCount, 11);  // every ray but the short one, under the masks that see what it meets
}

// Bullet keeps a moved object's box where it was until the next step; a ray right after a transform
// write must still find the object at its new place.
TEST_F(PhysicsQueryTest, RayRightAfterATeleportHitsTheNewPose) {
    struct Case {
        const char* name;
        std::function<rt::Transform*()> make;
    };
    const Case cases[] = {
        {"static",
         [this] {
             return StaticBox("Wall", {0, 0, 5}, {2, 2, 1})->transform();
         }},
        {"kinematic",
         [this] {
             rt::Rigidbody* body = BodyBox("Car", {0, 0, 5}, {2, 2, 1});
             body->SetIsKinematic(true);
             return body->transform();
         }},
        {"sleeping dynamic",
         [this] {
             rt::Rigidbody* body = BodyBox("Crate", {0, 0, 5}, {2, 2, 1});
             body->SetUseGravity(false);
             body->Sleep();
             return body->transform();
         }},
    };
    for (const Case& c : cases) {
        Boot();
        rt::Transform* moved = c.make();
        StepPhysics(2);
        rt::RaycastHit hit;
        ASSERT_TRUE(rt::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50, rt::kAllLayers, hit)) << c.name;
        EXPECT_NEAR(hit.distance, 4.5f, 1e-3f) << c.name;

        moved->SetPosition({20, 0, 0});
        EXPECT_FALSE(rt::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50, rt::kAllLayers, hit)) << c.name;
        ASSERT_TRUE(rt::Physics::Raycast({20, 0, -10}, {0, 0, 1}, 50, rt::kAllLayers, hit)) << c.name;
        EXPECT_NEAR(hit.distance, 9.5f, 1e-3f) << c.name;
    }
}

// Between two rays of one step, a change made any way reaches the second ray, and so does undoing it:
// the first ray's sync must not leave an object believing it is up to date.
TEST_F(PhysicsQueryTest, AChangeAndItsUndoBetweenRaysReachTheNextRay) {
    struct Case {
        const char* name;
        std::function<rt::Transform*()> make;  // a box at z = 5 (1 m deep); returns the transform to move
    };
    const Case cases[] = {
        {"static",
         [this] {
             return StaticBox("Wall", {0, 0, 5}, {2, 2, 1})->transform();
         }},
        {"static under a moved parent",
         [this] {
             rt::BoxCollider* wall = StaticBox("Wall", {0, 0, 5}, {2, 2, 1});
             rt::GameObject* holder = Spawn("Holder");
             wall->transform()->SetParent(holder->transform());
             return holder->transform();
         }},
        {"kinematic body",
         [this] {
             rt::Rigidbody* body = BodyBox("Car", {0, 0, 5}, {2, 2, 1});
             body->SetIsKinematic(true);
             return body->transform();
         }},
        {"collider moved on its body",
         [this] {
             rt::GameObject* root = Spawn("Car");
             root->AddComponent<rt::Rigidbody>()->SetIsKinematic(true);
             rt::GameObject* part = scene->CreateGameObject("Part", root->transform());
             part->transform()->SetLocalPosition({0, 0, 5});
             part->AddComponent<rt::BoxCollider>()->SetSize({2, 2, 1});
             return part->transform();
         }},
    };
    for (const Case& c : cases) {
        Boot();
        rt::Transform* moved = c.make();
        const rt::Vector3 home = moved->position();
        StepPhysics(1);
        rt::RaycastHit hit;
        ASSERT_TRUE(rt::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50, rt::kAllLayers, hit)) << c.name;

        moved->SetPosition(home + rt::Vector3(20, 0, 0));
        EXPECT_FALSE(rt::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50, rt::kAllLayers, hit)) << c.name;
        moved->SetPosition(home);
        ASSERT_TRUE(rt::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50, rt::kAllLayers, hit)) << c.name;
        EXPECT_NEAR(hit.distance, 4.5f, 1e-3f) << c.name;
        StepPhysics(1);
        ASSERT_TRUE(rt::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50, rt::kAllLayers, hit)) << c.name;
        EXPECT_NEAR(hit.distance, 4.5f, 1e-3f) << c.name;
    }
}

// A layer set on an object that does not move still reaches the next ray, static or on a body.
TEST_F(PhysicsQueryTest, ALayerSetBetweenRaysReachesTheNextRay) {
    for (bool onBody : {false, true}) {
        Boot();
        rt::BoxCollider* box = StaticBox("Wall", {0, 0, 5}, {2, 2, 1}, Ground);
        if (onBody) box->gameObject()->AddComponent<rt::Rigidbody>()->SetIsKinematic(true);
        rt::RaycastHit hit;
        ASSERT_TRUE(rt::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50, LayerBit(Ground), hit)) << onBody;
        box->gameObject()->SetLayer(Car);
        EXPECT_FALSE(rt::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50, LayerBit(Ground), hit)) << onBody;
        EXPECT_TRUE(rt::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50, LayerBit(Car), hit)) << onBody;
        box->gameObject()->SetLayer(Ground);
        EXPECT_TRUE(rt::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50, LayerBit(Ground), hit)) << onBody;
    }
}

// A kinematic body's broadphase box is kept loose so that small moves skip re-sorting it; rays must
// still meet the body exactly where each small move put it, and not where it was, going and coming back.
TEST_F(PhysicsQueryTest, RaysFollowAKinematicBodyThroughSmallMoves) {
    rt::Rigidbody* car = BodyBox("Car", {0, 0, 5}, {2, 2, 1});
    car->SetIsKinematic(true);
    StepPhysics(1);
    const float step = 0.15f;  // m, about a traffic car's move per physics step
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}) {
        const float front = 4.5f + step * static_cast<float>(i);
        car->MovePosition({0, 0, front + 0.5f});
        rt::RaycastHit hit;
        ASSERT_TRUE(rt::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50, rt::kAllLayers, hit)) << i;
        EXPECT_NEAR(hit.distance, front, 1e-3f) << i;
        // Across the body just in front of its face, and just behind it.
        EXPECT_FALSE(rt::Physics::Raycast({-5, 0, front - 0.02f}, {1, 0, 0}, 10, rt::kAllLayers, hit)) << i;
        EXPECT_TRUE(rt::Physics::Raycast({-5, 0, front + 0.02f}, {1, 0, 0}, 10, rt::kAllLayers, hit)) << i;
        StepPhysics(1);
    }
}

// A collider moved in the same frame as its body is not carried along by the body alone: the sync must
// see each of these changes even though the body's transform changed too.
TEST_F(PhysicsQueryTest, RayAfterABodyAndItsColliderMovedTogetherSeesTheCollider) {
    struct Case {
        const char* name;
        std::function<void(rt::Transform& part, rt::Transform& middle, rt::Transform& other)> change;
        float distance;  // along the ray from z = -10
        bool onOther;
    };
    const Case cases[] = {
        {"collider moved",
         [](rt::Transform& part, rt::Transform&, rt::Transform&) {
             part.SetLocalPosition({0, 0, 3});
         },
         13.5f, false},
        {"object between moved",
         [](rt::Transform&, rt::Transform& middle, rt::Transform&) {
             middle.SetLocalPosition({0, 0, 3});
         },
         13.5f, false},
        {"body scaled",
         [](rt::Transform&, rt::Transform& middle, rt::Transform&) {
             middle.parent()->SetLocalScale({1, 1, 4});
         },
         9, false},
        {"collider moved to another body",
         [](rt::Transform& part, rt::Transform&, rt::Transform& other) { part.SetParent(&other, false); },
         29.5f, true},
    };
    for (const Case& c : cases) {
        Boot();
        rt::GameObject* root = Spawn("Car");
        auto* body = root->AddComponent<rt::Rigidbody>();
        body->SetIsKinematic(true);
        rt::GameObject* middle = scene->CreateGameObject("Middle", root->transform());
        rt::GameObject* part = scene->CreateGameObject("Part", middle->transform());
        part->AddComponent<rt::BoxCollider>();
        rt::GameObject* otherRoot = Spawn("Bus");
        otherRoot->transform()->SetPosition({0, 0, 20});
        auto* other = otherRoot->AddComponent<rt::Rigidbody>();
        other->SetIsKinematic(true);
        StepPhysics(2);

        body->MovePosition({0, 0, 1});
        c.change(*part->transform(), *middle->transform(), *otherRoot->transform());
        rt::RaycastHit hit;
        ASSERT_TRUE(rt::Physics::Raycast({0, 0, -10}, {0, 0, 1}, 100, rt::kAllLayers, hit)) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
        EXPECT_EQ(hit.rigidbody, c.onOther ? other : body) << c.name;

        // The step and the queries after it keep the same shape.
        StepPhysics(1);
        ASSERT_TRUE(rt::Physics::Raycast({0, 0, -10}, {0, 0, 1}, 100, rt::kAllLayers, hit)) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
    }
}

TEST_F(PhysicsQueryTest, HitsNameTheColliderAndItsBody) {
    // A body whose two colliders sit on child objects, a static triangle-mesh ramp and a plain box.
    rt::GameObject* root = Spawn("Bus");
    root->transform()->SetPosition({0, 5, 0});
    auto* body = root->AddComponent<rt::Rigidbody>();
    body->SetIsKinematic(true);
    rt::GameObject* front = scene->CreateGameObject("Front", root->transform());
    front->transform()->SetLocalPosition({0, 0, 2});
    auto* frontBox = front->AddComponent<rt::BoxCollider>();
    rt::GameObject* rear = scene->CreateGameObject("Rear", root->transform());
    rear->transform()->SetLocalPosition({0, 0, -2});
    auto* rearBall = rear->AddComponent<rt::SphereCollider>();

    auto* ramp = Spawn("Ramp")->AddComponent<rt::MeshCollider>();
    ramp->transform()->SetPosition({10, 0, 0});
    // Two triangles rising 1 m over 2 m along +x: the normal leans back towards -x.
    ramp->SetMesh({{-1, 0, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 0, 1}}, {0, 2, 1, 0, 3, 2});

    struct Case {
        rt::Vector3 origin;
        rt::Collider* collider;
        rt::Rigidbody* rigidbody;
        rt::Vector3 point;
        rt::Vector3 normal;
    };
    const rt::Vector3 rampNormal = glm::normalize(rt::Vector3(-1, 2, 0));
    const Case cases[] = {
        {{0, 10, 2}, frontBox, body, {0, 5.5f, 2}, {0, 1, 0}},
        {{0, 10, -2}, rearBall, body, {0, 5.5f, -2}, {0, 1, 0}},
        {{10, 10, 0}, ramp, nullptr, {10, 0.5f, 0}, rampNormal},
    };
    for (const Case& c : cases) {
        rt::RaycastHit hit;
        ASSERT_TRUE(rt::Physics::Raycast(c.origin, {0, -1, 0}, 20, rt::kAllLayers, hit));
        EXPECT_EQ(hit.collider, c.collider);
        EXPECT_EQ(hit.rigidbody, c.rigidbody);
        ExpectNear(hit.point, c.point, 1e-3f);
        ExpectNear(hit.normal, c.normal, 1e-3f);
    }
    EXPECT_EQ(frontBox->attachedRigidbody(), body);
    EXPECT_EQ(ramp->attachedRigidbody(), nullptr);
}

// A collider belongs to the nearest enabled body above it, however the bodies come and go: one going
// hands its collider to the body above (or leaves it static), one coming takes it back, and a collider
// elsewhere in the scene keeps its own owner throughout.
TEST_F(PhysicsQueryTest, AColliderBelongsToTheNearestBodyAboveItAsBodiesComeAndGo) {
    rt::GameObject* outer = Spawn("Outer");
    outer->transform()->SetPosition({0, 5, 0});
    auto* outerBody = outer->AddComponent<rt::Rigidbody>();
    outerBody->SetIsKinematic(true);
    rt::GameObject* inner = scene->CreateGameObject("Inner", outer->transform());
    auto* innerBody = inner->AddComponent<rt::Rigidbody>();
    innerBody->SetIsKinematic(true);
    rt::GameObject* part = scene->CreateGameObject("Part", inner->transform());
    auto* box = part->AddComponent<rt::BoxCollider>();
    rt::Rigidbody* other = BodyBox("Other", {10, 5, 0});
    other->SetIsKinematic(true);
    auto* otherBox = other->gameObject()->GetComponent<rt::BoxCollider>();

    struct Case {
        const char* change;
        std::function<void()> apply;
        rt::Rigidbody* owner;
    };
    const Case cases[] = {
        {"both bodies", [] {}, innerBody},
        {"inner body gone", [&] { innerBody->SetEnabled(false); }, outerBody},
        {"outer body gone too", [&] { outerBody->SetEnabled(false); }, nullptr},
        {"inner body back", [&] { innerBody->SetEnabled(true); }, innerBody},
        {"inner body gone, outer back", [&] {
             innerBody->SetEnabled(false);
             outerBody->SetEnabled(true);
         }, outerBody},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        StepPhysics(1);
        rt::RaycastHit hit;
        ASSERT_TRUE(rt::Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, rt::kAllLayers, hit));
        EXPECT_EQ(hit.collider, box);
        EXPECT_EQ(hit.rigidbody, c.owner);
        EXPECT_EQ(box->attachedRigidbody(), c.owner);
        ExpectNear(hit.point, {0, 5.5f, 0}, 1e-3f);
        EXPECT_EQ(otherBox->attachedRigidbody(), other);
    }
}

TEST_F(PhysicsQueryTest, RaycastBatchAnswersEachCommandWithItsOwnMask) {
    GroundSlab(Ground);
    rt::Rigidbody* car = BodyBox("Car", {3, 0.5f, 0}, {1, 1, 1}, Car);
    car->SetIsKinematic(true);

    rt::Physics::RaycastBatch batch(5);
    ASSERT_EQ(batch.size(), 5);
    batch.command(0) = {{0, 2, 0}, {0, -1, 0}, 5, LayerBit(Ground)};
    batch.command(1) = {{0, 2, 0}, {0, -1, 0}, 5, LayerBit(Car)};     // nothing of that layer below
    batch.command(2) = {{3, 2, 0}, {0, -1, 0}, 5, LayerBit(Ground)};  // sees the ground through the car
    batch.command(3) = {{3, 2, 0}, {0, -1, 0}, 5, LayerBit(Car)};
    // Command 4 stays zero: it never hits.
    batch.Run();

    EXPECT_NEAR(batch.hit(0).distance, 2, 1e-3f);
    EXPECT_EQ(batch.hit(1).collider, nullptr);
    EXPECT_EQ(batch.hit(1).distance, 0);
    EXPECT_NEAR(batch.hit(2).distance, 2, 1e-3f);
    EXPECT_NEAR(batch.hit(3).distance, 1, 1e-3f);
    EXPECT_EQ(batch.hit(3).rigidbody, car);
    EXPECT_EQ(batch.hit(4).collider, nullptr);

    // The next run sees the car where its transform now is, and forgets the old hits.
    car->transform()->SetPosition({30, 0.5f, 0});
    batch.Run();
    EXPECT_EQ(batch.hit(3).collider, nullptr);
    EXPECT_NEAR(batch.hit(2).distance, 2, 1e-3f);
}

TEST_F(PhysicsQueryTest, OverlapBoxFindsTheCollidersInsideAndOnItsLayers) {
    rt::BoxCollider* near = StaticBox("Near", {0.8f, 0, 0}, {1, 1, 1}, Car);
    rt::BoxCollider* far = StaticBox("Far", {3, 0, 0}, {1, 1, 1}, Car);
    rt::BoxCollider* tall = StaticBox("Tall", {0, 0, 1.4f}, {1, 1, 1}, Bus);
    rt::BoxCollider* disabled = StaticBox("Off", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, Car);
    disabled->SetEnabled(false);
    rt::Rigidbody* body = BodyBox("Body", {-0.3f, 0.9f, 0});
    body->SetUseGravity(false);
    rt::Collider* bodyBox = body->gameObject()->GetComponent<rt::Collider>();

    struct Case {
        rt::Vector3 halfExtents;
        int mask;
        std::vector<rt::Collider*> expected;
    };
    const Case cases[] = {
        {{0.5f, 0.5f, 0.5f}, rt::kAllLayers, {near, bodyBox}},
        {{0.5f, 0.5f, 1.0f}, rt::kAllLayers, {near, tall, bodyBox}},
        {{0.5f, 0.5f, 1.0f}, LayerBit(Car), {near}},
        {{0.2f, 0.2f, 0.2f}, rt::kAllLayers, {}},
    };
    std::vector<rt::Collider*> found;
    for (const Case& c : cases) {
        rt::Physics::OverlapBox({0, 0, 0}, c.halfExtents, rt::IdentityRotation(), c.mask, found);
        std::vector<rt::Collider*> expected = c.expected;
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected) << c.halfExtents.z << " mask " << c.mask;
    }

    // Following the camera: the box moves with each query, and a moved collider is found where it is now.
    far->transform()->SetPosition({0, -0.5f, 0});
    rt::Physics::OverlapBox({0, 0, 0}, {0.2f, 0.2f, 0.2f}, rt::IdentityRotation(), rt::kAllLayers, found);
    EXPECT_EQ(found, std::vector<rt::Collider*>{far});
}

// A body's colliders are seen on their own objects' layers, each one apart: a ray passes through a
// child of the same body that is not on its layers.
TEST_F(PhysicsQueryTest, QueriesSeeEachColliderOfABodyOnItsOwnLayer) {
    using rt::Layers::Default;
    rt::Rigidbody* body = BodyBox("Body", {0, 2.5f, 0}, {2, 1, 2}, Bus);  // spans 2..3 m
    body->SetUseGravity(false);
    rt::Collider* top = body->gameObject()->GetComponent<rt::Collider>();
    rt::GameObject* wheel = scene->CreateGameObject("Wheel", body->transform());
    wheel->transform()->SetLocalPosition({0, -2, 0});  // spans 0..1 m
    auto* bottom = wheel->AddComponent<rt::BoxCollider>();
    bottom->SetSize({2, 1, 2});

    struct Case {
        int mask;
        rt::Collider* rayHits;  // the ray from 10 m straight down
        float distance;
        std::vector<rt::Collider*> overlapping;  // the box around the lower child
    };
    const Case cases[] = {
        {LayerBit(Bus), top, 7, {}},
        {LayerBit(Default), bottom, 9, {bottom}},
        {LayerBit(Bus) | LayerBit(Default), top, 7, {bottom}},
        {LayerBit(Ground), nullptr, 0, {}},
    };
    std::vector<rt::Collider*> found;
    for (const Case& c : cases) {
        rt::RaycastHit hit;
        EXPECT_EQ(rt::Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, c.mask, hit), c.rayHits != nullptr)
            << c.mask;
        EXPECT_EQ(hit.collider, c.rayHits) << c.mask;
        if (c.rayHits != nullptr) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.mask;
            EXPECT_EQ(hit.rigidbody, body) << c.mask;
        }
        rt::Physics::OverlapBox({0, 0.5f, 0}, {0.4f, 0.4f, 0.4f}, rt::IdentityRotation(), c.mask, found);
        EXPECT_EQ(found, c.overlapping) << c.mask;
    }
}

TEST_F(PhysicsQueryTest, CollidersLeaveQueriesWhenDisabledDeactivatedOrDestroyed) {
    struct Case {
        const char* name;
        std::function<void(rt::BoxCollider*)> remove;
        std::function<void(rt::BoxCollider*)> restore;
    };
    const Case cases[] = {
        {"disabled", [](rt::BoxCollider* b) { b->SetEnabled(false); },
         [](rt::BoxCollider* b) { b->SetEnabled(true); }},
        {"inactive", [](rt::BoxCollider* b) { b->gameObject()->SetActive(false); },
         [](rt::BoxCollider* b) { b->gameObject()->SetActive(true); }},
        {"destroyed", [](rt::BoxCollider* b) { rt::Object::Destroy(b->gameObject()); }, nullptr},
        // Its move is still waiting for a sync when it goes.
        {"moved and destroyed",
         [](rt::BoxCollider* b) {
             b->transform()->SetPosition({0, 0, 6});
             rt::Object::Destroy(b->gameObject());
         },
         nullptr},
    };
    for (const Case& c : cases) {
        Boot();
        rt::BoxCollider* wall = StaticBox("Wall", {0, 0, 5}, {2, 2, 1});
        rt::RaycastHit hit;
        ASSERT_TRUE(rt::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50, rt::kAllLayers, hit)) << c.name;
        c.remove(wall);
        Step(1);  // destruction happens at the end of the frame
        EXPECT_FALSE(rt::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50, rt::kAllLayers, hit)) << c.name;
        if (c.restore) {
            c.restore(wall);
            EXPECT_TRUE(rt::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50, rt::kAllLayers, hit)) << c.name;
        }
    }
}

// Shapes are kept across hiding and showing (a pooled car shown again reuses its shape), so what changed
// meanwhile must still count: a new size set while hidden, and a mesh that is a hull on a body and its
// exact triangles when static.
TEST_F(PhysicsQueryTest, ShapesKeptAcrossHidingStillFollowTheirChanges) {
    rt::Rigidbody* car = BodyBox("Car", {0, 0, 5}, {2, 2, 1}, Car);
    car->SetIsKinematic(true);
    auto* box = car->gameObject()->GetComponent<rt::BoxCollider>();
    StepPhysics(1);
    car->gameObject()->SetActive(false);
    box->SetSize({2, 2, 3});
    car->transform()->SetPosition({0, 0, 10});
    StepPhysics(1);
    car->gameObject()->SetActive(true);
    rt::RaycastHit hit;
    ASSERT_TRUE(rt::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50, LayerBit(Car), hit));
    EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
    EXPECT_EQ(hit.rigidbody, car);

    // A V open upwards, its bottom edge at y = 0 and its rims at y = 1.
    rt::GameObject* trough = Spawn("Trough");
    trough->transform()->SetPosition({20, 0, 0});
    trough->AddComponent<rt::MeshCollider>()->SetMesh(
        {{-1, 1, -1}, {0, 0, -1}, {1, 1, -1}, {-1, 1, 1}, {0, 0, 1}, {1, 1, 1}},
        {0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4});
    auto* holder = trough->AddComponent<rt::Rigidbody>();
    holder->SetIsKinematic(true);
    for (bool onBody : {true, false, true}) {
        holder->SetEnabled(onBody);
        ASSERT_TRUE(rt::Physics::Raycast({20, 3, 0}, {0, -1, 0}, 10, rt::kAllLayers, hit)) << onBody;
        EXPECT_NEAR(hit.distance, onBody ? 2.0f : 3.0f, 0.1f) << onBody;  // the hull's top, or the V's bottom
    }
}

TEST_F(PhysicsQueryTest, BoundsAreWorldBoxesAroundTheShapes) {
    rt::GameObject* object = Spawn("Shapes");
    object->transform()->SetPositionAndRotation({1, 2, 3}, rt::Euler(0, 90, 0));  // local x becomes world -z
    object->transform()->SetLocalScale({2, 1, 1});

    auto* box = object->AddComponent<rt::BoxCollider>();
    box->SetSize({1, 2, 4});
    box->SetCenter({1, 0, 0});
    auto* ball = object->AddComponent<rt::SphereCollider>();
    ball->SetRadius(0.5f);
    auto* capsule = object->AddComponent<rt::CapsuleCollider>();
    capsule->SetDirection(2);  // local z, world +x
    capsule->SetRadius(0.25f);
    capsule->SetHeight(3);
    auto* mesh = object->AddComponent<rt::MeshCollider>();
    mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});

    struct Case {
        rt::Collider* collider;
        rt::Vector3 center;
        rt::Vector3 extents;
    };
    const Case cases[] = {
        {box, {1, 2, 1}, {2, 1, 1}},               // 2 x 2 x 4 after scale, turned onto z
        {ball, {1, 2, 3}, {1, 1, 1}},              // radius times the largest scale
        {capsule, {1, 2, 3}, {1.5f, 0.5f, 0.5f}},  // radius 0.25 x 2, length 3 along world x
        {mesh, {1, 2.5f, 2}, {0.0f, 0.5f, 1.0f}},  // local x 0..2 after scale runs along world -z
    };
    for (const Case& c : cases) {
        rt::Bounds b = c.collider->bounds();
        ExpectNear(b.center, c.center, 1e-4f);
        ExpectNear(b.extents, c.extents, 1e-4f);
    }
    EXPECT_THROW(capsule->SetDirection(3), std::invalid_argument);
}

}  // namespace
