/*
 * Applies window events to an engine and the shared pointer input, and checks the order of effects
 * when focus is lost with fingers still down. A probe component logs the focus callbacks, and a
 * pointer listener notes how long that log is at each lift, which shows what came first. A quit
 * event must reach the engine as a quit request.
 */
#include "platform/window/window_event.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/input/pointer_input.h"
#include "support/test_world.h"

namespace {

class FocusProbe : public rt::Component {
public:
    std::vector<bool> focus;
    void OnApplicationFocus(bool hasFocus) override { focus.push_back(hasFocus); }
};

class WindowEventTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // PointerInput is one shared object, so fingers held by an earlier test must not carry
        // over.
        pointers.Reset();
    }
    void TearDown() override {
        pointers.Reset();
        TestWorld::TearDown();
    }
    void Apply(rt::WindowEvent::Kind kind, int pointerId = 0, rt::Vector2 position = {0, 0}) {
        rt::WindowEvent e;
        e.kind = kind;
        e.pointerId = pointerId;
        e.position = position;
        rt::ApplyWindowEvent(e, *engine, pointers);
    }
    rt::PointerInput& pointers = rt::PointerInput::Get();
};

TEST_F(WindowEventTest, LosingFocusLiftsHeldFingersBeforeTheGameHearsOfIt) {
    auto* probe = Spawn()->AddComponent<FocusProbe>();
    std::vector<int> downWhenFocusLost;
    pointers.AddListener([&](const rt::PointerEvent& e) {
        if (e.phase == rt::PointerPhase::Up)
            downWhenFocusLost.push_back(static_cast<int>(probe->focus.size()));
    });
    Step();
    Apply(rt::WindowEvent::Kind::PointerDown, 0, {5, 5});
    Apply(rt::WindowEvent::Kind::PointerDown, 2, {50, 5});

    Apply(rt::WindowEvent::Kind::FocusLost);
    EXPECT_EQ(pointers.DownCount(), 0);
    // One entry for each held finger, both taken while the probe's log was empty; a lift after the
    // callback would have recorded 1.
    EXPECT_EQ(downWhenFocusLost, (std::vector<int>{0, 0}));
    Apply(rt::WindowEvent::Kind::FocusGained);
    EXPECT_EQ(probe->focus, (std::vector<bool>{false, true}));
    EXPECT_FALSE(engine->quitRequested());

    Apply(rt::WindowEvent::Kind::Quit);
    EXPECT_TRUE(engine->quitRequested());
}

}  // namespace
