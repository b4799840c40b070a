/*
 * Drives an engine frame by frame and checks which component hooks fire, in what order, and
 * whether they fire inside a call or wait for a frame. Probe components append their hooks to the
 * shared `events` log, and the tests act on objects, scenes or the engine and then compare that
 * log. Step() from the fixture's base advances the frames. Because the log is global, the fixture
 * empties it before each test, and Attach empties it again, so probes go on before the actions
 * under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_world.h"

namespace {

using test::TestWorld;

std::vector<std::string> events;

// Logs each lifecycle hook as "<label>.<hook>".
class Probe : public rt::Component {
public:
    std::string label = "p";

protected:
    void Awake() override { events.push_back(label + ".Awake"); }
    void OnEnable() override { events.push_back(label + ".OnEnable"); }
    void Start() override { events.push_back(label + ".Start"); }
    void Update() override { events.push_back(label + ".Update"); }
    void OnDisable() override { events.push_back(label + ".OnDisable"); }
    void OnDestroy() override { events.push_back(label + ".OnDestroy"); }
    void OnApplicationFocus(bool focus) override { events.push_back(label + (focus ? ".Focus" : ".Unfocus")); }
    void OnApplicationQuit() override { events.push_back(label + ".Quit"); }
};

class LifecycleTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The vector outlives a single test, so entries left by an earlier one would otherwise
        // lead the next comparison.
        events.clear();
    }
    // Adds a labelled probe and forgets the Awake/OnEnable it logged under the default label.
    Probe* Attach(rt::GameObject* object, const std::string& label) {
        auto* probe = object->AddComponent<Probe>();
        probe->label = label;
        // Wipes the whole log, not just this probe's entries, so attach all probes before doing
        // anything whose hooks are to be compared.
        events.clear();
        return probe;
    }
};

TEST_F(LifecycleTest, AddToActiveObjectAwakesAndEnablesAtOnceAndStartsBeforeFirstUpdate) {
    rt::GameObject* object = Spawn();
    object->AddComponent<Probe>();
    EXPECT_EQ(events, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivated) {
    rt::GameObject* parent = Spawn("parent");
    parent->SetActive(false);
    rt::GameObject* child = scene->CreateGameObject("child", parent->transform());
    EXPECT_FALSE(child->activeInHierarchy());
    child->AddComponent<Probe>();
    Step();
    EXPECT_TRUE(events.empty());

    // Only the parent is switched, yet the child's probe wakes, and it does so inside the call,
    // since no Step follows before the check.
    parent->SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(events.back(), "p.OnDisable");
    // Deactivating the parent changes only the child's effective state; the child's own flag stays
    // on.
    EXPECT_TRUE(child->activeSelf());
}

TEST_F(LifecycleTest, DisabledComponentIsNotUpdated) {
    Probe* probe = Attach(Spawn(), "p");
    // Disabled before its first frame, so Start is held back as well as Update, and OnDisable is
    // all that is logged.
    probe->SetEnabled(false);
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"p.OnDisable"}));
    EXPECT_FALSE(probe->isActiveAndEnabled());
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : rt::Component {
        bool done = false;
        void Update() override {
            if (done) return;
            // Update runs again in the second Step, so the flag keeps a second probe from being
            // added.
            done = true;
            // Awake and OnEnable run inside AddComponent, before the label is assigned. That is
            // why they are logged as "p" while Start and Update appear as "late".
            gameObject()->AddComponent<Probe>()->label = "late";
        }
    };
    Spawn()->AddComponent<Spawner>();
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"p.Awake", "p.OnEnable", "late.Start", "late.Update"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndTakesChildren) {
    rt::GameObject* parent = Spawn("parent");
    rt::GameObject* child = scene->CreateGameObject("child", parent->transform());
    Attach(parent, "parent");
    Attach(child, "child");
    // The raw pointers may not be used after the Step that destroys the objects; the weak
    // references can still be tested, and turn false once their object is gone.
    rt::WeakRef<rt::GameObject> parentRef(parent);
    rt::WeakRef<rt::GameObject> childRef(child);

    struct Destroyer : rt::Component {
        rt::GameObject* target = nullptr;
        void Update() override {
            if (target == nullptr) return;
            Destroy(target);
            // Cleared so that the request is made once and the pointer is not kept past the
            // target's life.
            target = nullptr;
        }
    };
    Spawn("destroyer")->AddComponent<Destroyer>()->target = parent;
    events.clear();
    Step();

    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    // The one object left is the destroyer itself.
    EXPECT_EQ(scene->objectCount(), 1u);
    // Both still run in the frame of the request (every Start before the first Update), then go.
    std::vector<std::string> expected{"parent.Start", "child.Start", "parent.Update", "child.Update",
                                      "parent.OnDisable", "child.OnDisable", "parent.OnDestroy",
                                      "child.OnDestroy"};
    // Teardown makes two passes over the subtree, parent first in each, so both OnDisable entries
    // come before either OnDestroy.
    EXPECT_EQ(events, expected);
}

TEST_F(LifecycleTest, DestroyComponentRemovesOnlyIt) {
    rt::GameObject* object = Spawn();
    Probe* probe = Attach(object, "p");
    rt::Object::Destroy(probe);
    // The request only marks the probe, so it can still be read here. After the Step the test asks
    // the object instead of touching the probe.
    EXPECT_TRUE(probe->IsDestroyRequested());
    Step();
    EXPECT_EQ(object->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(events.back(), "p.OnDestroy");
}

TEST_F(LifecycleTest, ShutdownLosesFocusBeforeQuitThenTearsDown) {
    Attach(Spawn(), "p");
    engine->Shutdown();
    // No frame has run, so there is no Start, and the teardown hooks are logged before Shutdown
    // returns rather than in a later Step.
    EXPECT_EQ(events, (std::vector<std::string>{"p.Unfocus", "p.Quit", "p.OnDisable", "p.OnDestroy"}));
    EXPECT_TRUE(engine->scenes().empty());
    events.clear();
    engine->Shutdown();
    EXPECT_TRUE(events.empty()) << "shutdown runs once";
}

TEST_F(LifecycleTest, FocusChangesAreDeliveredOnce) {
    Attach(Spawn(), "p");
    engine->SetApplicationFocus(false);
    // Repeats the current state and must be dropped: three calls give two entries. The first call
    // is delivered because the engine starts out focused.
    engine->SetApplicationFocus(false);
    engine->SetApplicationFocus(true);
    EXPECT_EQ(events, (std::vector<std::string>{"p.Unfocus", "p.Focus"}));
}

TEST_F(LifecycleTest, UnloadSceneDestroysItsObjectsAtTheEndOfTheFrame) {
    rt::Scene* level = engine->CreateScene("Level");
    rt::GameObject* object = level->CreateGameObject("thing");
    Attach(object, "p");
    engine->UnloadScene(level);
    // The scene counts as unloaded at once, although its objects are only destroyed during the
    // Step below.
    EXPECT_FALSE(level->isLoaded());
    Step();
    // The scene that remains is the fixture's own.
    EXPECT_EQ(engine->scenes().size(), 1u);
    EXPECT_EQ(events.back(), "p.OnDestroy");
}

TEST_F(LifecycleTest, ReparentingIntoAnotherSceneMovesTheSubtree) {
    rt::Scene* level = engine->CreateScene("Level");
    rt::GameObject* anchor = level->CreateGameObject("anchor");
    rt::GameObject* object = Spawn("object");
    rt::GameObject* child = scene->CreateGameObject("child", object->transform());
    object->transform()->SetParent(anchor->transform());
    EXPECT_EQ(object->scene(), level);
    // Only `object` was reparented; its child has to change scene with it, or the old scene's
    // count would not drop to zero.
    EXPECT_EQ(child->scene(), level);
    EXPECT_EQ(scene->objectCount(), 0u);
    // `object` now hangs under the anchor, so the anchor is still the only root.
    EXPECT_EQ(level->rootObjects().size(), 1u);
}

}  // namespace
