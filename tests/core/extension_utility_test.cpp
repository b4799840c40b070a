/*
 * Exercises the ExtensionUtility helpers for time stamps, random choice, transform hierarchies,
 * colliders and particle systems. The random tests run over many seeds or draws and collect the
 * results in sets, so they check which outcomes are possible and not one fixed sequence. The
 * hierarchy tests share a small tree that their fixture builds anew for each test, and several
 * feed the result of one helper into another. Lists of objects are given null entries on purpose,
 * since the list helpers have to skip those and still handle the rest.
 */
#include "core/extension_utility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "core/common_utility.h"
#include "core/core_world.h"
#include "platform/physics.h"
#include "platform/rendering/particle_system.h"

namespace {

using Game::ExtensionUtility;
using Names = std::vector<std::string>;

class ExtensionUtilityTest : public test::CoreWorld {};

TEST_F(ExtensionUtilityTest, UnixTimestampsAreWholeSecondsRoundedDown) {
    using namespace std::chrono;
    // Millisecond precision lets one table hold both whole days and times with a fraction of a
    // second.
    struct Case {
        sys_time<milliseconds> time;
        double expected;
    };
    const Case cases[] = {
        {sys_days{1970y / January / 1}, 0},
        {sys_days{2024y / January / 1} + 500ms, 1704067200},
        {sys_days{2024y / January / 1} + 23h + 59min + 59s + 999ms, 1704153599},
        {sys_days{1970y / January / 1} - 500ms, -1},  // before the epoch, still rounded down
    };
    // Rounding is towards the past, not towards zero: -500 ms gives -1, where plain truncation
    // would give 0. The last millisecond of the day gives 1704067200 + 86399 = 1704153599.
    for (const Case& c : cases) EXPECT_EQ(ExtensionUtility::ConvertToUnixTimestamp(c.time), c.expected);
}

// A full shuffle must leave no element at its old index. An ordinary uniform shuffle of five keeps
// at least one in place in 76 of 120 orders, so 100 seeds would soon expose it.
TEST_F(ExtensionUtilityTest, FullShuffleMovesEveryElement) {
    for (std::uint32_t seed = 1; seed <= 100; ++seed) {
        rt::Random::InitState(seed);
        std::vector<int> values{0, 1, 2, 3, 4};
        ExtensionUtility::Shuffle(values);
        // Each value starts out equal to its index, so a value that matches its index has not
        // moved.
        for (int i = 0; i < 5; ++i) EXPECT_NE(values[static_cast<size_t>(i)], i) << "seed " << seed;
        std::vector<int> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        // Sorting back to the start list proves that no element was lost or duplicated by the
        // swaps.
        EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4}));
    }
}

// A count of n lets the first n - 1 positions draw a partner, while the partner may lie anywhere
// later in the list.
TEST_F(ExtensionUtilityTest, ShuffleCountLimitsThePositionsDrawnButNotThePartners) {
    std::set<int> partners;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        rt::Random::InitState(seed);
        std::vector<int> values{0, 1, 2, 3, 4};
        ExtensionUtility::Shuffle(values, 2);  // only position 0 draws a partner
        ASSERT_NE(values[0], 0);
        // The value now at the front names the index it came from. If partner 3 was drawn, the
        // list reads {3, 1, 2, 0, 4}, so index 3 must hold the 0.
        const int partner = values[0];
        partners.insert(partner);
        EXPECT_EQ(values[static_cast<size_t>(partner)], 0) << "a single swap";
    }
    // If the count also limited the partners, only 1 could ever appear here.
    EXPECT_EQ(partners, (std::set<int>{1, 2, 3, 4})) << "partners come from the whole list";
}

// With a count of 0 or 1 there is no position left to draw a partner, so no swap happens.
TEST_F(ExtensionUtilityTest, ShuffleOfZeroOrOneLeavesTheListUnchanged) {
    for (int count : {0, 1}) {
        std::vector<int> values{0, 1, 2, 3};
        ExtensionUtility::Shuffle(values, count);
        EXPECT_EQ(values, (std::vector<int>{0, 1, 2, 3})) << count;
    }
    std::vector<int> empty;
    ExtensionUtility::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
}

// For plain values an empty list yields an empty optional; for pointers absence is simply null, so
// callers need no second check.
TEST_F(ExtensionUtilityTest, RandomElementCoversTheListAndIsAbsentWhenEmpty) {
    const std::vector<int> values{10, 20, 30};
    std::set<int> seen;
    // With 100 draws from three values, the chance of missing a given one is (2/3)^100, which is
    // negligible. The dereference is valid because the list has elements.
    for (int i = 0; i < 100; ++i) seen.insert(*ExtensionUtility::RandomElement(values));
    EXPECT_EQ(seen, (std::set<int>{10, 20, 30}));
    EXPECT_FALSE(ExtensionUtility::RandomElement(std::vector<int>{}).has_value());

    rt::GameObject* only = Spawn("only");
    EXPECT_EQ(ExtensionUtility::RandomElement(std::vector<rt::GameObject*>{only}), only);
    EXPECT_EQ(ExtensionUtility::RandomElement(std::vector<rt::GameObject*>{}), nullptr);
}

TEST_F(ExtensionUtilityTest, RandomOfARangeIncludesBothEnds) {
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) seen.insert(ExtensionUtility::Random(Game::RangeInt{3, 5}));
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
    EXPECT_EQ(ExtensionUtility::Random(Game::RangeInt{7, 7}), 7);
    // Making the upper end inclusive by adding one to it would overflow int here, and a wrapped
    // range could return a value below INT_MAX - 1.
    const int top = ExtensionUtility::Random(Game::RangeInt{INT_MAX - 1, INT_MAX});
    EXPECT_GE(top, INT_MAX - 1);
}

TEST_F(ExtensionUtilityTest, RangeFloatDrawsAndContainsWithinClosedBounds) {
    const Game::RangeFloat range{1.5f, 2.5f};
    for (int i = 0; i < 200; ++i) {
        const float v = range.RandomValue();
        EXPECT_TRUE(range.Contain(v)) << v;
    }
    struct Case {
        float f;
        bool inside;
    };
    // Both bounds count as inside, and the values 0.01 beyond them do not.
    for (const Case& c :
         {Case{1.5f, true}, Case{2.5f, true}, Case{2.0f, true}, Case{1.49f, false}, Case{2.51f, false}}) {
        EXPECT_EQ(range.Contain(c.f), c.inside) << c.f;
    }
}

// Root / Route / Stop / Marker, plus a sibling Stop under Route.
class HierarchyTest : public ExtensionUtilityTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, because Spawn and scene are used right after it.
        ExtensionUtilityTest::SetUp();
        root = Spawn("Root")->transform();
        route = scene->CreateGameObject("Route", root)->transform();
        stop = scene->CreateGameObject("Stop", route)->transform();
        marker = scene->CreateGameObject("Marker", stop)->transform();
        scene->CreateGameObject("Stop2", route);
    }
    rt::Transform* root = nullptr;
    rt::Transform* route = nullptr;
    rt::Transform* stop = nullptr;
    rt::Transform* marker = nullptr;
};

TEST_F(HierarchyTest, PathInSceneListsNamesFromTheRootEachFollowedBySlash) {
    EXPECT_EQ(ExtensionUtility::PathInScene(marker->gameObject()), "Root/Route/Stop/Marker/");
    EXPECT_EQ(ExtensionUtility::PathInScene(root->gameObject()), "Root/");
    // A null object gives a fixed text instead of an error, so the path can be used in messages
    // without a check.
    EXPECT_EQ(ExtensionUtility::PathInScene(nullptr), "null game object");
}

TEST_F(HierarchyTest, HierarchyNamesStopBelowTheStopNodeOrAtTheRoot) {
    // This node is not an ancestor of marker, so the upward walk never meets it and ends at the
    // root, just as it does with null.
    rt::Transform* elsewhere = Spawn("Elsewhere")->transform();
    EXPECT_EQ(ExtensionUtility::GetHierarchyNames(marker, route), (Names{"Stop", "Marker"}));
    EXPECT_EQ(ExtensionUtility::GetHierarchyNames(marker, nullptr),
              (Names{"Root", "Route", "Stop", "Marker"}));
    EXPECT_EQ(ExtensionUtility::GetHierarchyNames(marker, elsewhere),
              (Names{"Root", "Route", "Stop", "Marker"}));
    // The stop node itself is left out, so starting on it gives no names at all.
    EXPECT_TRUE(ExtensionUtility::GetHierarchyNames(marker, marker).empty());
    EXPECT_TRUE(ExtensionUtility::GetHierarchyNames(nullptr, root).empty());
}

TEST_F(HierarchyTest, FindChildFollowsDirectChildrenByName) {
    EXPECT_EQ(ExtensionUtility::FindChildByHierarchyNames(root, Names{"Route", "Stop", "Marker"}), marker);
    // The two helpers are inverses: the names from root down to marker, root excluded, lead from
    // root back to marker.
    EXPECT_EQ(
        ExtensionUtility::FindChildByHierarchyNames(root, ExtensionUtility::GetHierarchyNames(marker, root)),
        marker);
    EXPECT_EQ(ExtensionUtility::FindChildByHierarchyNames(root, Names{"Stop"}), nullptr)
        << "not a direct child";
    EXPECT_EQ(ExtensionUtility::FindChildByHierarchyNames(root, Names{"Route", "Nope"}), nullptr);
    // An empty path finds nothing; it does not stand for the start node.
    EXPECT_EQ(ExtensionUtility::FindChildByHierarchyNames(root, Names{}), nullptr);
    EXPECT_EQ(ExtensionUtility::FindChildByHierarchyNames(nullptr, Names{"Route"}), nullptr);
}

TEST_F(HierarchyTest, CreateHierarchyBuildsOneChildPerNameAtLocalIdentity) {
    // The root gets a pose and scale far from identity, so children that kept their world pose
    // when attached would show non-identity local values below.
    root->SetPosition({3, 4, 5});
    root->SetRotation(rt::Euler(0, 90, 0));
    root->SetLocalScale({2, 2, 2});
    rt::Transform* leaf = ExtensionUtility::CreateHierarchy(root, "Seat/Door/Handle");
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(ExtensionUtility::GetHierarchyNames(leaf, root), (Names{"Seat", "Door", "Handle"}));
    for (rt::Transform* t = leaf; t != root; t = t->parent()) {
        EXPECT_EQ(t->localPosition(), rt::Vec3::zero);
        EXPECT_EQ(t->localRotation(), rt::IdentityRotation());
        EXPECT_EQ(t->localScale(), rt::Vec3::one);
    }
    // With zero offsets all the way down, the leaf lies exactly at the root's world position,
    // whatever the rotation and scale.
    EXPECT_NEAR(glm::distance(leaf->position(), rt::Vector3(3, 4, 5)), 0.0f, 1e-5f);
    EXPECT_EQ(ExtensionUtility::CreateHierarchy(nullptr, "a/b"), nullptr);
}

TEST_F(HierarchyTest, ResetTransformLocalHonoursEachIgnoreFlag) {
    struct Case {
        bool ignorePosition, ignoreRotation, ignoreScale;
    };
    const rt::Vector3 position{1, 2, 3};
    const rt::Quaternion rotation = rt::Euler(10, 20, 30);
    const rt::Vector3 scale{2, 3, 4};
    for (const Case& c : {Case{false, false, false}, Case{true, false, false}, Case{false, true, false},
                          Case{false, false, true}, Case{true, true, true}}) {
        // The previous case may have reset any of these parts, so all three are set again before
        // each call.
        stop->SetLocalPosition(position);
        stop->SetLocalRotation(rotation);
        stop->SetLocalScale(scale);
        ExtensionUtility::ResetTransformLocal(stop, c.ignorePosition, c.ignoreRotation, c.ignoreScale);
        // A true flag keeps that part as it was, and a false one resets it. Exact comparison works
        // because the values are stored, not computed.
        EXPECT_EQ(stop->localPosition(), c.ignorePosition ? position : rt::Vec3::zero);
        EXPECT_EQ(stop->localRotation(), c.ignoreRotation ? rotation : rt::IdentityRotation());
        EXPECT_EQ(stop->localScale(), c.ignoreScale ? scale : rt::Vec3::one);
    }
    EXPECT_NO_THROW(ExtensionUtility::ResetTransformLocal(nullptr));
}

TEST_F(HierarchyTest, AlignTransformsCopiesTheWorldPoseAcrossParents) {
    // The parent is posed before marker, since moving it afterwards would carry marker along. Its
    // offset also makes marker's local pose differ from its world pose, so copying local values
    // would fail.
    route->SetPosition({10, 0, 0});
    route->SetRotation(rt::Euler(0, 45, 0));
    marker->SetPosition({1, 2, 3});
    marker->SetRotation(rt::Euler(0, -30, 0));
    rt::Transform* follower = Spawn("Follower")->transform();
    ExtensionUtility::AlignTransforms(follower, marker);
    EXPECT_NEAR(glm::distance(follower->position(), marker->position()), 0.0f, 1e-5f);
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(follower->rotation(), marker->rotation())), 1.0f, 1e-5f);
    EXPECT_NO_THROW(ExtensionUtility::AlignTransforms(nullptr, marker));
    EXPECT_NO_THROW(ExtensionUtility::AlignTransforms(follower, nullptr));
}

struct Tag : rt::Component {};

TEST_F(HierarchyTest, FindComponentThroughParentSkipsTheStartAndFindsTheNearestAncestor) {
    // The first Tag sits on the start node itself, so finding it would show that the search began
    // one level too low.
    marker->gameObject()->AddComponent<Tag>();
    EXPECT_EQ(ExtensionUtility::FindComponentThroughParent<Tag>(marker), nullptr)
        << "the start is not searched";
    Tag* onRoot = root->gameObject()->AddComponent<Tag>();
    EXPECT_EQ(ExtensionUtility::FindComponentThroughParent<Tag>(marker), onRoot);
    // Tags are added from the far ancestor to the near one, so the result has to change from the
    // root's to the route's.
    Tag* onRoute = route->gameObject()->AddComponent<Tag>();
    EXPECT_EQ(ExtensionUtility::FindComponentThroughParent<Tag>(marker), onRoute);
    // The root carries a Tag, but it has no parent to search.
    EXPECT_EQ(ExtensionUtility::FindComponentThroughParent<Tag>(root), nullptr);
    EXPECT_EQ(ExtensionUtility::FindComponentThroughParent<Tag>(nullptr), nullptr);
}

TEST_F(HierarchyTest, SetActiveSwitchesEachPresentObject) {
    std::vector<rt::GameObject*> objects{stop->gameObject(), nullptr, root->gameObject()};
    ExtensionUtility::SetActive(objects, false);
    // activeSelf reads the object's own flag. Stop lies under root, so activeInHierarchy would be
    // false even if stop had been skipped.
    EXPECT_FALSE(stop->gameObject()->activeSelf());
    EXPECT_FALSE(root->gameObject()->activeSelf());
    ExtensionUtility::SetActive(objects, true);
    EXPECT_TRUE(stop->gameObject()->activeSelf());
    EXPECT_TRUE(root->gameObject()->activeInHierarchy());
}

}  // namespace

namespace {

class ExtensionUtilityColliderTest : public test::CoreWorld {
protected:
    // The centre is an offset from the object, so for an unrotated, unscaled box the bounds centre
    // is position plus center.
    rt::BoxCollider* Box(const rt::Vector3& position, const rt::Vector3& center) {
        rt::GameObject* object = Spawn("Box");
        object->transform()->SetPosition(position);
        auto* box = object->AddComponent<rt::BoxCollider>();
        box->SetCenter(center);
        return box;
    }
};

TEST_F(ExtensionUtilityColliderTest, AverageCentreIsTheMeanOfTheBoundsCentres) {
    // The bounds centres are (0, 1, 0) and (4, 0, 2), with mean (2, 0.5, 1). The null entry must
    // not count in the divisor either: dividing by 3 would give x = 1.33.
    rt::Collider* colliders[] = {Box({0, 0, 0}, {0, 1, 0}), nullptr, Box({4, 0, 2}, {0, 0, 0})};
    rt::Vector3 mean = ExtensionUtility::GetAverageCenterPosition(colliders);
    EXPECT_NEAR(mean.x, 2.0f, 1e-5f);
    EXPECT_NEAR(mean.y, 0.5f, 1e-5f);
    EXPECT_NEAR(mean.z, 1.0f, 1e-5f);

    try {
        ExtensionUtility::GetAverageCenterPosition({});
        ADD_FAILURE() << "an empty list has no mean";
    } catch (const std::invalid_argument& e) {
        // The exception text is exactly the name of the offending parameter.
        EXPECT_STREQ(e.what(), "colliders");
    }
}

TEST_F(ExtensionUtilityColliderTest, SetEnableSwitchesEveryPresentCollider) {
    rt::Collider* colliders[] = {Box({0, 0, 0}, {}), nullptr, Box({1, 0, 0}, {})};
    ExtensionUtility::SetEnable(colliders, false);
    EXPECT_FALSE(colliders[0]->enabled());
    EXPECT_FALSE(colliders[2]->enabled());
    ExtensionUtility::SetEnable(colliders, true);
    EXPECT_TRUE(colliders[0]->enabled());

    Game::CommonUtility::CacheOneColliderArray[0] = colliders[2];
    ExtensionUtility::SetEnable(Game::CommonUtility::CacheOneColliderArray, false);
    EXPECT_FALSE(colliders[2]->enabled());
    // The array is static and outlives the test, so its slot is emptied to leave no pointer to a
    // box of this world.
    Game::CommonUtility::CacheOneColliderArray[0] = nullptr;
}

// The list operations reach child systems through the systems given, and skip absent entries.
TEST_F(ExtensionUtilityTest, ParticleListsPlayStopAndClearWithChildren) {
    rt::GameObject* parentObject = Spawn("Fx");
    auto* parent = parentObject->AddComponent<rt::ParticleSystem>();
    auto* child =
        rt::GameObject::Create("Sparks", parentObject->transform())->AddComponent<rt::ParticleSystem>();
    for (rt::ParticleSystem* fx : {parent, child}) {
        // Emission must start only through Play. Looping and the 5 s lifetime keep both the
        // emission and the particles going for all the frames stepped below.
        fx->SetPlayOnAwake(false);
        fx->settings().looping = true;
        fx->settings().rateOverTime = 50;
        fx->settings().startLifetime = 5;
    }
    // Only the parent is listed, so what the child does below shows that calls reach the children.
    // The null comes first to prove that it does not end the loop.
    rt::ParticleSystem* const list[] = {nullptr, parent};

    ExtensionUtility::Play(list);
    Step(3);
    EXPECT_TRUE(child->isEmitting());
    EXPECT_GT(child->particleCount(), 0);

    ExtensionUtility::Stop(list);
    Step();
    EXPECT_FALSE(child->isEmitting());
    EXPECT_GT(child->particleCount(), 0);  // live particles finish their lives

    ExtensionUtility::Play(list);
    Step(3);
    ExtensionUtility::StopAndClear(list);
    // There is no Step before these checks: clearing takes effect at once, unlike a plain Stop,
    // which leaves live particles.
    EXPECT_FALSE(parent->isEmitting());
    EXPECT_EQ(parent->particleCount(), 0);
    EXPECT_EQ(child->particleCount(), 0);

    // The setup loop switched this off, so it is switched on first to give the call something to
    // change.
    parent->SetPlayOnAwake(true);
    ExtensionUtility::DisablePlayOnAwake(list);
    EXPECT_FALSE(parent->playOnAwake());
}

}  // namespace
