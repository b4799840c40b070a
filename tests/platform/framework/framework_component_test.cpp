/*
 * Checks how long framework managers can be found through FrameworkComponents::Get and which one
 * it returns. A manager registers when it awakes and leaves when it is really destroyed, so the
 * tests move objects through activation, destruction and engine teardown and query the registry
 * after each step. Lookup prefers the exact type and falls back to a derived one.
 */
#include "platform/framework/framework_component.h"

#include <gtest/gtest.h>

#include "platform/framework/base_component.h"
#include "platform/framework/event_manager.h"
#include "support/test_world.h"

namespace {

using test::TestWorld;

// A game-side subclass of a framework manager, as the entity manager will have.
class CustomBaseComponent : public rt::BaseComponent {};

class FrameworkComponentsTest : public TestWorld {};

TEST_F(FrameworkComponentsTest, ManagersAreFoundFromAwakeUntilDestroyed) {
    rt::GameObject* object = Spawn("Framework");
    // Deactivated first so that AddComponent does not awaken the manager at once. This makes the
    // unregistered state before Awake visible.
    object->SetActive(false);
    auto* base = object->AddComponent<rt::BaseComponent>();
    EXPECT_EQ(rt::FrameworkComponents::Get<rt::BaseComponent>(), nullptr) << "not awoken yet";

    object->SetActive(true);
    EXPECT_EQ(rt::FrameworkComponents::Get<rt::BaseComponent>(), base);
    EXPECT_EQ(rt::FrameworkComponents::Get<rt::EventManager>(), nullptr);
    EXPECT_FALSE(base->EditorResourceMode());

    object->SetActive(false);
    EXPECT_EQ(rt::FrameworkComponents::Get<rt::BaseComponent>(), base) << "disabling does not unregister";

    rt::Object::Destroy(base);
    EXPECT_EQ(rt::FrameworkComponents::Get<rt::BaseComponent>(), base) << "until the end of the frame";
    // Destroy only marks the component; it leaves the registry when this frame ends.
    Step();
    EXPECT_EQ(rt::FrameworkComponents::Get<rt::BaseComponent>(), nullptr);
}

TEST_F(FrameworkComponentsTest, ExactTypeFirstThenADerivedOne) {
    rt::GameObject* object = Spawn("Framework");
    auto* custom = object->AddComponent<CustomBaseComponent>();
    // Only the subclass is registered so far, so asking for the base type falls back to it. Once
    // an exact BaseComponent is added below, that one is returned for the base type, although it
    // was registered later.
    EXPECT_EQ(rt::FrameworkComponents::Get<rt::BaseComponent>(), custom);
    EXPECT_EQ(rt::FrameworkComponents::Get<CustomBaseComponent>(), custom);

    auto* base = object->AddComponent<rt::BaseComponent>();
    EXPECT_EQ(rt::FrameworkComponents::Get<rt::BaseComponent>(), base);
    EXPECT_EQ(rt::FrameworkComponents::Get<CustomBaseComponent>(), custom);
}

TEST_F(FrameworkComponentsTest, ASecondManagerOfOneTypeIsRefused) {
    rt::GameObject* object = Spawn("Framework");
    auto* first = object->AddComponent<rt::EventManager>();
    auto* second = Spawn("Other")->AddComponent<rt::EventManager>();
    // AddComponent itself does not throw. The refusal raised in the second manager's hook is
    // recorded in hookErrors.
    ASSERT_EQ(hookErrors.size(), 1u);
    EXPECT_EQ(hookErrors[0].message, "Framework component type 'rt.EventManager' is already registered.");
    EXPECT_EQ(rt::FrameworkComponents::Get<rt::EventManager>(), first);

    // The refused one leaving does not take the first one's place with it.
    rt::Object::Destroy(second);
    Step();
    EXPECT_EQ(rt::FrameworkComponents::Get<rt::EventManager>(), first);
}

TEST_F(FrameworkComponentsTest, TearingDownTheEngineEmptiesTheRegistry) {
    Spawn("Framework")->AddComponent<rt::BaseComponent>();
    // Destroys the engine inside the test, since the static registry outlives it and must not keep
    // a pointer to a destroyed manager.
    engine.reset();
    EXPECT_EQ(rt::FrameworkComponents::Get<rt::BaseComponent>(), nullptr);
}

}  // namespace
