/*
 * Feeds presses, moves, releases and wheel turns into the shared pointer input and checks what its
 * listeners hear. Listeners made by Listen append a copy of each event to one list, in the order
 * of delivery, and the tests compare that list. The input is a single instance that outlives each
 * test, so the fixture resets it on both sides to drop held fingers and listeners. Events are
 * delivered within the call that causes them, so no frame has to be stepped before checking.
 */
#include "platform/input/pointer_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_world.h"

namespace {

// Position and delta are copied at the time of the event, because later events of the same finger
// change the record behind data. The pointer itself is kept to tell whether two events shared a
// record.
struct Heard {
    std::string listener;
    rt::PointerPhase phase;
    rt::PointerEventData* data;
    rt::Vector2 position;
    rt::Vector2 delta;
};

class PointerInputTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        input.Reset();
    }
    void TearDown() override {
        // The listeners capture this fixture, so they must be gone before it is destroyed.
        input.Reset();
        TestWorld::TearDown();
    }

    rt::PointerInput::ListenerId Listen(const std::string& name) {
        return input.AddListener([this, name](const rt::PointerEvent& e) {
            heard.push_back(Heard{name, e.phase, e.data, e.data->position, e.data->delta});
        });
    }

    rt::PointerInput& input = rt::PointerInput::Get();
    std::vector<Heard> heard;
};

TEST_F(PointerInputTest, AFingerKeepsOneRecordFromPressToReleaseAndFingersDoNotShareIt) {
    Listen("a");
    // Moves the clock off zero, so that a press time that was never set would not pass as 0.5.
    StepSeconds(0.5);
    input.Press(0, {10, 20});
    input.Press(3, {100, 200});
    input.Move(0, {15, 22});
    input.Release(0, {16, 30});
    input.Release(3, {100, 200});

    // The events in order: press of finger 0, press of 3, move of 0, release of 0, release of 3.
    ASSERT_EQ(heard.size(), 5u);
    rt::PointerEventData* mouse = heard[0].data;
    EXPECT_EQ(heard[2].data, mouse);
    EXPECT_EQ(heard[3].data, mouse);
    EXPECT_EQ(heard[3].phase, rt::PointerPhase::Up);
    EXPECT_NE(heard[1].data, mouse);
    EXPECT_EQ(heard[4].data, heard[1].data);
    EXPECT_EQ(heard[4].data->pointerId, 3);

    EXPECT_EQ(mouse->pointerId, 0);
    EXPECT_EQ(mouse->pressPosition, (rt::Vector2{10, 20}));
    EXPECT_NEAR(mouse->pressTime, 0.5, 1e-9);
    // Delta is measured from the finger's previous event, not from the press: (15, 22) - (10, 20)
    // = (5, 2), and then (16, 30) - (15, 22) = (1, 8).
    EXPECT_EQ(heard[2].delta, (rt::Vector2{5, 2}));
    EXPECT_EQ(heard[3].position, (rt::Vector2{16, 30}));
    EXPECT_EQ(heard[3].delta, (rt::Vector2{1, 8}));
}

TEST_F(PointerInputTest, EventsOutOfTurnAreIgnored) {
    // Each row: what the source does; only a press of a lifted finger and moves/releases of a held one
    // may reach the listeners.
    struct Case {
        const char* name;
        void (*act)(rt::PointerInput&);
        std::vector<rt::PointerPhase> expected;
    };
    using P = rt::PointerPhase;
    const Case cases[] = {
        {"second press of a held finger",
         [](rt::PointerInput& in) {
             in.Press(0, {1, 1});
             in.Press(0, {5, 5});
         },
         {P::Down}},
        {"release of a finger never pressed",
         [](rt::PointerInput& in) {
             in.Release(2, {1, 1});
         },
         {}},
        {"move of a lifted finger",
         [](rt::PointerInput& in) {
             in.Press(1, {1, 1});
             in.Release(1, {1, 1});
             in.Move(1, {4, 4});
         },
         {P::Down, P::Up}},
        {"second release",
         [](rt::PointerInput& in) {
             in.Press(1, {1, 1});
             in.Release(1, {1, 1});
             in.Release(1, {1, 1});
         },
         {P::Down, P::Up}},
        {"press again after release",
         [](rt::PointerInput& in) {
             in.Press(0, {1, 1});
             in.Release(0, {1, 1});
             in.Press(0, {2, 2});
         },
         {P::Down, P::Up, P::Down}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset also drops the listeners, so Listen has to follow it. Without the Reset, listeners
        // would pile up and each event would be recorded several times.
        input.Reset();
        heard.clear();
        Listen("a");
        c.act(input);
        std::vector<P> phases;
        for (const Heard& h : heard) phases.push_back(h.phase);
        EXPECT_EQ(phases, c.expected);
    }
    // The ignored second press kept the first press's position.
    input.Reset();
    heard.clear();
    Listen("a");
    input.Press(0, {1, 1});
    input.Press(0, {5, 5});
    input.Release(0, {1, 1});
    // The record can still be read through the last event after the finger has been lifted.
    EXPECT_EQ(heard.back().data->pressPosition, (rt::Vector2{1, 1}));
    EXPECT_EQ(input.DownCount(), 0);
}

TEST_F(PointerInputTest, ListenersHearInSubscriptionOrderAndMayUnsubscribeWhileCalled) {
    Listen("first");
    rt::PointerInput::ListenerId second = 0;
    // Captured by reference because the id is known only once AddListener has returned. The
    // variable lives to the end of the test, longer than the calls that read it.
    second = input.AddListener([this, &second](const rt::PointerEvent& e) {
        heard.push_back(Heard{"second", e.phase, e.data, e.data->position, e.data->delta});
        input.RemoveListener(second);
        // Subscribed during delivery: hears from the next event on.
        Listen("late");
    });
    Listen("third");

    input.Press(0, {1, 1});
    input.Release(0, {1, 1});

    std::vector<std::string> order;
    for (const Heard& h : heard) order.push_back(h.listener);
    // The press reaches "third" although "second" removed itself just before. The release then
    // skips "second" and reaches "late" last, as the newest subscriber.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third", "first", "third", "late"}));
}

TEST_F(PointerInputTest, ReleaseAllLiftsEveryHeldFingerWhereItIs) {
    Listen("a");
    input.Press(0, {1, 1});
    input.Press(4, {9, 9});
    input.Move(4, {12, 9});
    // Forgets the two presses and the move, so that the list holds only what ReleaseAll sends.
    heard.clear();

    input.ReleaseAll();

    ASSERT_EQ(heard.size(), 2u);
    for (const Heard& h : heard) {
        EXPECT_EQ(h.phase, rt::PointerPhase::Up);
        EXPECT_FALSE(input.IsDown(h.data->pointerId));
    }
    // Finger 4 is lifted at (12, 9), where its last move left it, and not at (9, 9), where it was
    // pressed.
    EXPECT_EQ(heard[1].position, (rt::Vector2{12, 9}));
    EXPECT_EQ(input.DownCount(), 0);
}

}  // namespace

namespace {

// Wheel turns reach only the listeners that asked for them (older listeners treat every non-move
// event as a finger going down or up), with the wheel's own record, which no press or release shares.
TEST_F(PointerInputTest, ScrollGoesOnlyToListenersThatAskForIt) {
    Listen("fingers only");
    std::vector<rt::PointerEventData*> scrolled;
    // The final argument, true, asks for wheel events; Listen leaves it out and so hears fingers
    // only.
    input.AddListener(
        [&](const rt::PointerEvent& e) {
            // Sorting by phase keeps finger events out of the list, which should hold just the
            // wheel's record.
            if (e.phase == rt::PointerPhase::Scroll) scrolled.push_back(e.data);
        },
        true);
    input.Press(0, {10, 10});
    input.Scroll({40, 50}, {0, -2});
    input.Release(0, {10, 10});

    ASSERT_EQ(scrolled.size(), 1u);
    EXPECT_EQ(scrolled[0]->pointerId, rt::kWheelPointerId);
    EXPECT_EQ(scrolled[0]->scrollDelta, (rt::Vector2{0, -2}));
    EXPECT_EQ(scrolled[0]->position, (rt::Vector2{40, 50}));
    EXPECT_NE(scrolled[0], heard.at(0).data);
    std::vector<rt::PointerPhase> phases;
    for (const Heard& h : heard) phases.push_back(h.phase);
    EXPECT_EQ(phases, (std::vector<rt::PointerPhase>{rt::PointerPhase::Down, rt::PointerPhase::Up}));
}

}  // namespace
