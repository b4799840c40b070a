/*
 * Checks which events a child's trigger keeps and which it hands up to its ancestors. In the first
 * fixture the listeners of parent and child write to one shared log, so its content shows who
 * received an event and in what order. Tests add listeners first, then dispatch on the child or
 * call a handler directly. The second fixture sends real presses and moves through the pointer
 * input, with a row inside a draggable list.
 */
#include "ui/widgets/propagate_event_trigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/pointer_input.h"
#include "platform/ui/ui_test_world.h"
#include "support/test_world.h"
#include "ui/widgets/scroll_view_drag.h"

namespace {

using Game::PropagateEventTrigger;
using Kind = rt::EventTriggerType;

// A parent with a plain trigger logging every kind it gets, a child with a propagating trigger.
class PropagateEventTriggerTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        parent = Spawn("List");
        parentTrigger = parent->AddComponent<rt::EventTrigger>();
        child = rt::GameObject::Create("Item", parent->transform());
        trigger = child->AddComponent<PropagateEventTrigger>();
    }
    // Stores the data pointer beside the label, so a test can check which object arrived; the
    // child's listeners log only the label.
    void LogOnParent(Kind kind, const std::string& label) {
        parentTrigger->AddEntry(kind, [this, label](rt::PointerEventData* d) {
            log.push_back(label);
            seen.push_back(d);
        });
    }
    void LogOnChild(Kind kind, const std::string& label) {
        trigger->AddEntry(kind, [this, label](rt::PointerEventData*) { log.push_back(label); });
    }

    rt::GameObject* parent = nullptr;
    rt::GameObject* child = nullptr;
    rt::EventTrigger* parentTrigger = nullptr;
    PropagateEventTrigger* trigger = nullptr;
    rt::PointerEventData data;
    std::vector<std::string> log;
    std::vector<rt::PointerEventData*> seen;
};

TEST_F(PropagateEventTriggerTest, OwnKindsStopHereOtherKindsReachTheParentWithTheSameData) {
    LogOnChild(Kind::PointerClick, "item click");
    LogOnParent(Kind::PointerClick, "list click");
    LogOnParent(Kind::Drag, "list drag");

    // The parent listens for clicks too, so a single log entry proves that the child's own
    // listener ended the climb.
    rt::ExecuteHierarchy(Kind::PointerClick, child, &data);
    EXPECT_EQ(log, (std::vector<std::string>{"item click"}));

    log.clear();
    rt::ExecuteHierarchy(Kind::Drag, child, &data);
    EXPECT_EQ(log, (std::vector<std::string>{"list drag"}));
    ASSERT_EQ(seen.size(), 1u);
    // Compares addresses, so a copy made on the way up would fail even with equal contents.
    EXPECT_EQ(seen[0], &data);
}

TEST_F(PropagateEventTriggerTest, EveryUnregisteredKindIsPassedOnEveryRegisteredOneIsNot) {
    LogOnChild(Kind::PointerDown, "item down");
    // The parent's label is the kind's number, so an event passed on as the wrong kind shows up as
    // a wrong number.
    for (int k = 0; k < rt::kEventTriggerTypeCount; ++k) LogOnParent(static_cast<Kind>(k), std::to_string(k));
    for (int k = 0; k < rt::kEventTriggerTypeCount; ++k) {
        SCOPED_TRACE(k);
        log.clear();
        const auto kind = static_cast<Kind>(k);
        rt::ExecuteHierarchy(kind, child, &data);
        // PointerDown is the one kind the child registered; for the rest the parent's number must
        // appear exactly once.
        const std::string expected = kind == Kind::PointerDown ? "item down" : std::to_string(k);
        EXPECT_EQ(log, (std::vector<std::string>{expected}));
        EXPECT_EQ(trigger->CheckIsEventTriggerTypeRegister(kind), kind == Kind::PointerDown);
    }
}

TEST_F(PropagateEventTriggerTest, PassedEventsSkipAncestorsThatDoNotHandleTheKind) {
    // List <- Row (nothing) <- Cell (propagating): a drag on the cell lands on the list.
    rt::GameObject* row = rt::GameObject::Create("Row", parent->transform());
    // Moves the child from the list to the row, which has no trigger of its own.
    child->transform()->SetParent(row->transform());
    LogOnParent(Kind::Drag, "list drag");
    rt::ExecuteHierarchy(Kind::Drag, child, &data);
    EXPECT_EQ(log, (std::vector<std::string>{"list drag"}));
}

TEST_F(PropagateEventTriggerTest, StopAllDropsUnregisteredKindsAndARootHasNoOneToPassTo) {
    LogOnParent(Kind::PointerEnter, "list enter");
    // The child has no PointerEnter listener, so without this flag the event would reach the
    // parent.
    trigger->SetStopAllEventPropagate(true);
    rt::ExecuteHierarchy(Kind::PointerEnter, child, &data);
    EXPECT_TRUE(log.empty());

    // Must be switched off first; otherwise the empty log below would not show that a missing
    // parent is handled.
    trigger->SetStopAllEventPropagate(false);
    child->transform()->SetParent(nullptr);
    EXPECT_EQ(trigger->Parent(), nullptr);
    rt::ExecuteHierarchy(Kind::PointerEnter, child, &data);
    EXPECT_TRUE(log.empty());
}

TEST_F(PropagateEventTriggerTest, StackedListenersOfOneKindAllRunInTheOrderAdded) {
    LogOnChild(Kind::PointerClick, "first");
    // Sits between the two click listeners, so their order must hold across an entry of another
    // kind, and this one must not run on a click.
    LogOnChild(Kind::PointerUp, "up");
    LogOnChild(Kind::PointerClick, "second");
    rt::ExecuteHierarchy(Kind::PointerClick, child, &data);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

TEST_F(PropagateEventTriggerTest, ADirectHandlerCallPassesOnLikeADispatchedEvent) {
    LogOnParent(Kind::Scroll, "list scroll");
    // Bypasses ExecuteHierarchy, so the handler itself has to find the parent.
    trigger->OnScroll(&data);
    EXPECT_EQ(log, (std::vector<std::string>{"list scroll"}));
}

// Through the event system: a row with a click listener inside a dragged list.
class PropagateThroughEventSystemTest : public test::UiTestWorld {};

TEST_F(PropagateThroughEventSystemTest, ARowKeepsItsTapsAndLetsTheListTakeItsDrags) {
    Spawn("EventSystem")->AddComponent<rt::EventSystem>();
    rt::Canvas* canvas = MakeCanvas("Form");
    rt::Image* view = MakeImage(canvas, "View", {0, 0}, {600, 600});
    rt::RectTransform* content = MakeRect(view, "Content", {0, 0}, {600, 2000});
    auto* drag = view->gameObject()->AddComponent<Game::ScrollViewDrag>();
    drag->SetRoots(view->rectTransform(), content);
    rt::Image* row = MakeImage(content, "Row", {0, 0}, {500, 100});
    int taps = 0;
    // Registers only the click; drag kinds stay unregistered and climb to the ScrollViewDrag on
    // the view.
    row->gameObject()->AddComponent<PropagateEventTrigger>()->AddEntry(
        Kind::PointerClick, [&taps](rt::PointerEventData*) { ++taps; });
    rt::PointerInput& input = rt::PointerInput::Get();

    input.Press(1, ScreenOf({0, 0}));
    input.Release(1, ScreenOf({0, 0}));
    EXPECT_EQ(taps, 1);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);

    // 100 pixels up is 200 canvas units on this screen; the drag cancels the tap.
    input.Press(1, ScreenOf({0, 0}));
    input.Move(1, ScreenOf({0, 0}) + rt::Vector2{0, 50});
    input.Move(1, ScreenOf({0, 0}) + rt::Vector2{0, 100});
    input.Release(1, ScreenOf({0, 0}) + rt::Vector2{0, 100});
    EXPECT_EQ(taps, 1);
    // These bounds fix the direction and the most the content may travel, and leave open how much
    // movement is used up before the drag begins.
    EXPECT_GT(content->anchoredPosition().y, 0);
    EXPECT_LE(content->anchoredPosition().y, 200);
}

}  // namespace
