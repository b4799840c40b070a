/*
 * Feeds finger presses, moves, releases and scrolls into the shared pointer input and checks which
 * UI objects hear of them. The fixture adds the event system to the test world, and Record puts
 * event triggers on objects that append what they receive to one list. Count and DataOf search
 * that list afterwards. Record has to run before the input, because events sent earlier leave no
 * trace. The remaining tests look at the raycast itself, the climb from a hit object to an
 * ancestor that handles the event, and a button's tint and clicks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_test_world.h"

namespace {

using rt::EventTriggerType;
using rt::Vector2;

// One delivered event. The object is stored by name, so objects recorded in the same test need
// different names to be told apart.
struct Heard {
    std::string object;
    EventTriggerType kind;
    // Borrowed, not owned. Tests compare the address and also read through it after the input call
    // has returned, so the event data has to live at least that long.
    rt::PointerEventData* data;
};

class EventSystemTest : public test::UiTestWorld {
protected:
    // The base world comes first because Spawn creates the event system's object in it.
    void SetUp() override {
        UiTestWorld::SetUp();
        eventSystem = Spawn("EventSystem")->AddComponent<rt::EventSystem>();
    }

    // An event trigger on the object that records every kind it is given.
    void Record(rt::Component* on, std::initializer_list<EventTriggerType> kinds) {
        // An existing trigger is reused, so a second Record on an object, or a Button test's later
        // additions, share one component.
        auto* trigger = on->gameObject()->GetComponent<rt::EventTrigger>();
        if (trigger == nullptr) trigger = on->gameObject()->AddComponent<rt::EventTrigger>();
        for (EventTriggerType kind : kinds) {
            std::string name = on->gameObject()->name();
            // The name and kind are captured by value because the callback outlives this loop. The
            // name is the one the object had when Record ran.
            trigger->AddEntry(kind, [this, name, kind](rt::PointerEventData* data) {
                heard.push_back({name, kind, data});
            });
        }
    }
    int Count(const std::string& object, EventTriggerType kind) const {
        int n = 0;
        // The whole && test is the condition of the ?:, so a record adds 1 only when both object
        // and kind match.
        for (const Heard& h : heard) n += h.object == object && h.kind == kind ? 1 : 0;
        return n;
    }
    // Returns the data of the earliest matching record and ignores later ones. Null means no such
    // event was heard, or that it was sent with null data.
    rt::PointerEventData* DataOf(const std::string& object, EventTriggerType kind) const {
        for (const Heard& h : heard) {
            if (h.object == object && h.kind == kind) return h.data;
        }
        return nullptr;
    }

    // Shared input rather than one made per test, so a finger left down could carry over. The
    // tests therefore release each finger they press.
    rt::PointerInput& input = rt::PointerInput::Get();
    rt::EventSystem* eventSystem = nullptr;
    std::vector<Heard> heard;
};

TEST_F(EventSystemTest, HitsTheTopGraphicBySortingOrderHierarchyAndRaycastTarget) {
    rt::Canvas* high = MakeCanvas("Popup", 5000);
    rt::Canvas* low = MakeCanvas("Home", 1000);  // created later, sorted lower
    rt::Image* lowImage = MakeImage(low, "HomeButton", {0, 0}, {300, 300});
    rt::Image* highImage = MakeImage(high, "PopupPanel", {0, 0}, {300, 300});
    // The icon spans x from 75 to 125, so the centre point misses it and only the point at x = 100
    // finds it.
    rt::Image* highChild = MakeImage(highImage, "PopupIcon", {100, 0}, {50, 50});
    const Vector2 centre = ScreenOf({0, 0});

    EXPECT_EQ(rt::EventSystem::RaycastTop(centre), highImage);
    EXPECT_EQ(rt::EventSystem::RaycastTop(ScreenOf({100, 0})), highChild) << "a child draws over its parent";
    // The rectangles are 300 high and end 150 above the centre, so y = 200 is clear of them.
    EXPECT_EQ(rt::EventSystem::RaycastTop(ScreenOf({0, 200})), nullptr) << "outside every rectangle";

    // From here the popup is taken out of the running in a different way each time: not a raycast
    // target, sorted below 1000, disabled, inactive. The first three are undone before the next,
    // so each check proves one cause.
    highImage->SetRaycastTarget(false);
    EXPECT_EQ(rt::EventSystem::RaycastTop(centre), lowImage);
    highImage->SetRaycastTarget(true);
    high->SetSortingOrder(0);
    EXPECT_EQ(rt::EventSystem::RaycastTop(centre), lowImage);
    high->SetSortingOrder(5000);
    highImage->SetEnabled(false);
    EXPECT_EQ(rt::EventSystem::RaycastTop(centre), lowImage);
    highImage->SetEnabled(true);
    high->gameObject()->SetActive(false);
    EXPECT_EQ(rt::EventSystem::RaycastTop(centre), lowImage);
    // A rectangle scaled up by a pop is hit where it shows.
    lowImage->transform()->SetLocalScale({2, 2, 1});
    // Half of 300 is 150, and the scale of 2 takes the edge to 300, so x = 250 hits only if the
    // scale counts. The popup is still inactive and cannot cover it.
    EXPECT_EQ(rt::EventSystem::RaycastTop(ScreenOf({250, 0})), lowImage);
}

TEST_F(EventSystemTest, EachFingersUpPairsWithItsOwnDownAndClicksOnlyWhereItWentDown) {
    rt::Canvas* canvas = MakeCanvas("Home");
    // Left covers x from -400 to -200 and Right from 200 to 400, so a point is never on both.
    rt::Image* left = MakeImage(canvas, "Left", {-300, 0}, {200, 200});
    rt::Image* right = MakeImage(canvas, "Right", {300, 0}, {200, 200});
    for (rt::Image* image : {left, right})
        Record(image, {EventTriggerType::PointerDown, EventTriggerType::PointerUp, EventTriggerType::PointerClick});

    input.Press(1, ScreenOf({-300, 0}));
    input.Press(2, ScreenOf({300, 0}));
    input.Release(1, ScreenOf({-290, 10}));  // still on Left
    // Finger 2 is carried 600 units, from the middle of Right to the middle of Left, while finger
    // 1 has already gone.
    input.Move(2, ScreenOf({-300, 0}));
    input.Release(2, ScreenOf({-300, 0}));   // came off Right onto Left

    // The one click is finger 1's. Finger 2 was also released over Left, but it went down on Right
    // and so adds none.
    EXPECT_EQ(Count("Left", EventTriggerType::PointerClick), 1);
    EXPECT_EQ(Count("Right", EventTriggerType::PointerClick), 0);
    EXPECT_EQ(Count("Right", EventTriggerType::PointerUp), 1) << "the up goes to what took the down";
    EXPECT_EQ(Count("Left", EventTriggerType::PointerUp), 1);
    rt::PointerEventData* first = DataOf("Left", EventTriggerType::PointerDown);
    rt::PointerEventData* second = DataOf("Right", EventTriggerType::PointerDown);
    ASSERT_NE(first, nullptr);
    // Both fingers were down at once, so each needs its own event data. Shared data would let the
    // second press overwrite the first.
    EXPECT_NE(first, second);
    // The up brings the same object as the down, so a handler can match the two by pointer.
    EXPECT_EQ(DataOf("Left", EventTriggerType::PointerUp), first);
    EXPECT_EQ(DataOf("Right", EventTriggerType::PointerUp), second);
    EXPECT_EQ(first->pointerId, 1);
}

TEST_F(EventSystemTest, DragBeginsPastTheThresholdAndCancelsTheClick) {
    rt::Canvas* canvas = MakeCanvas("Home");
    rt::Image* list = MakeImage(canvas, "List", {0, 0}, {800, 800});
    Record(list, {EventTriggerType::InitializePotentialDrag, EventTriggerType::BeginDrag, EventTriggerType::Drag,
                  EventTriggerType::EndDrag, EventTriggerType::Drop, EventTriggerType::PointerClick});
    const Vector2 start = ScreenOf({0, 0});

    input.Press(0, start);
    // 9 pixels is short of the threshold: the press has announced a possible drag, but no drag has
    // begun.
    input.Move(0, start + Vector2{0, 9});  // threshold 10 pixels
    EXPECT_EQ(Count("List", EventTriggerType::InitializePotentialDrag), 1);
    EXPECT_EQ(Count("List", EventTriggerType::BeginDrag), 0);
    input.Release(0, start + Vector2{0, 9});
    EXPECT_EQ(Count("List", EventTriggerType::PointerClick), 1) << "a small wobble is still a click";

    input.Press(0, start);
    input.Move(0, start + Vector2{0, 6});
    // The distance counts from the press, not from the last move. This step is only 6 pixels long,
    // but it ends 12 from the start, so the drag begins here with its first Drag. The move to 30
    // gives the second.
    input.Move(0, start + Vector2{0, 12});
    input.Move(0, start + Vector2{0, 30});
    EXPECT_EQ(Count("List", EventTriggerType::BeginDrag), 1);
    EXPECT_EQ(Count("List", EventTriggerType::Drag), 2);
    input.Release(0, start + Vector2{0, 30});
    EXPECT_EQ(Count("List", EventTriggerType::EndDrag), 1);
    // The finger is lifted over the list it dragged, so the list is also what receives the drop.
    EXPECT_EQ(Count("List", EventTriggerType::Drop), 1);
    // Still the one click from the first gesture.
    EXPECT_EQ(Count("List", EventTriggerType::PointerClick), 1) << "no click after a drag";
}

// Handles only clicks: everything else goes on up the hierarchy.
class ClickOnly : public rt::Component, public rt::UIEventHandler {
public:
    // Answering false makes the search go on to the parent, which is how downs on the item reach
    // the panel.
    bool HandlesEvent(EventTriggerType kind) const override { return kind == EventTriggerType::PointerClick; }
    void HandleEvent(EventTriggerType /*kind*/, rt::PointerEventData* /*data*/) override { ++clicks; }
    int clicks = 0;
};

TEST_F(EventSystemTest, EventsGoToTheNearestAncestorThatHandlesTheirKind) {
    rt::Canvas* canvas = MakeCanvas("Home");
    rt::Image* panel = MakeImage(canvas, "Panel", {0, 0}, {800, 800});
    rt::Image* item = MakeImage(panel, "Item", {0, 0}, {200, 200});
    rt::Image* icon = MakeImage(item, "Icon", {0, 0}, {50, 50});
    auto* clickOnly = item->gameObject()->AddComponent<ClickOnly>();
    Record(panel, {EventTriggerType::PointerDown, EventTriggerType::BeginDrag, EventTriggerType::Scroll});

    const Vector2 at = ScreenOf({0, 0});
    input.Press(0, at);
    // The down went to the panel, but the click still belongs to the item: press and release both
    // find it as the nearest click handler above the icon.
    input.Release(0, at);
    EXPECT_EQ(clickOnly->clicks, 1);
    EXPECT_EQ(Count("Panel", EventTriggerType::PointerDown), 1) << "the icon and item do not take downs";
    EXPECT_EQ(Count("Panel", EventTriggerType::PointerClick), 0);

    // A scroll needs no finger down, only a position.
    input.Scroll(at, {0, -1});
    ASSERT_EQ(Count("Panel", EventTriggerType::Scroll), 1);
    EXPECT_EQ(DataOf("Panel", EventTriggerType::Scroll)->scrollDelta, Vector2(0, -1));

    // The return value is the object that took the event. Null data is fine here because ClickOnly
    // ignores it and the recording callback only stores it.
    EXPECT_EQ(rt::ExecuteHierarchy(EventTriggerType::BeginDrag, icon->gameObject(), nullptr), panel->gameObject());
    EXPECT_EQ(rt::ExecuteHierarchy(EventTriggerType::PointerClick, icon->gameObject(), nullptr), item->gameObject());
    EXPECT_EQ(clickOnly->clicks, 2);
    clickOnly->SetEnabled(false);
    EXPECT_EQ(rt::ExecuteHierarchy(EventTriggerType::PointerClick, icon->gameObject(), nullptr), panel->gameObject())
        << "a disabled handler is passed over; an event trigger takes every kind";
    // The search starts at the canvas and goes up, so the panel's trigger below it is not asked.
    EXPECT_EQ(rt::ExecuteHierarchy(EventTriggerType::Submit, canvas->gameObject(), nullptr), nullptr);
}

TEST_F(EventSystemTest, AHandlerMaySwitchTheEventSystemOffWhileItsFingerIsHandled) {
    rt::Canvas* canvas = MakeCanvas("Home");
    rt::Image* next = MakeImage(canvas, "Next", {0, 0}, {300, 300});
    Record(next, {EventTriggerType::PointerClick, EventTriggerType::PointerExit});
    // Switches the event system off from inside its own dispatch of the press. This entry is added
    // after the recorded ones, which the pop_back below relies on.
    next->gameObject()->GetComponent<rt::EventTrigger>()->AddEntry(
        EventTriggerType::PointerDown, [this](rt::PointerEventData*) { eventSystem->gameObject()->SetActive(false); });
    const Vector2 at = ScreenOf({0, 0});
    input.Press(0, at);
    input.Release(0, at);
    EXPECT_EQ(Count("Next", EventTriggerType::PointerClick), 0) << "switched off: it no longer listens";
    eventSystem->gameObject()->SetActive(true);
    // Removes the entry that switches the system off, or the second press would do so again and no
    // click would follow.
    next->gameObject()->GetComponent<rt::EventTrigger>()->triggers().pop_back();
    input.Press(0, at);
    input.Release(0, at);
    // One click shows that the interrupted first press left nothing behind that spoils the next.
    EXPECT_EQ(Count("Next", EventTriggerType::PointerClick), 1);
}

TEST_F(EventSystemTest, EnterAndExitFollowTheFinger) {
    rt::Canvas* canvas = MakeCanvas("Home");
    rt::Image* a = MakeImage(canvas, "A", {-300, 0}, {200, 200});
    rt::Image* b = MakeImage(canvas, "B", {300, 0}, {200, 200});
    Record(a, {EventTriggerType::PointerEnter, EventTriggerType::PointerExit});
    Record(b, {EventTriggerType::PointerEnter, EventTriggerType::PointerExit});
    input.Press(1, ScreenOf({-300, 0}));
    // Still inside A, which reaches from -400 to -200, so no second enter may be sent.
    input.Move(1, ScreenOf({-290, 0}));
    input.Move(1, ScreenOf({300, 0}));
    input.Release(1, ScreenOf({300, 0}));
    EXPECT_EQ(Count("A", EventTriggerType::PointerEnter), 1);
    EXPECT_EQ(Count("A", EventTriggerType::PointerExit), 1);
    EXPECT_EQ(Count("B", EventTriggerType::PointerEnter), 1);
    EXPECT_EQ(Count("B", EventTriggerType::PointerExit), 1) << "a lifted finger leaves";
}

TEST_F(EventSystemTest, ButtonTintsWhilePressedAndClicksOnlyWhenInteractable) {
    rt::Canvas* canvas = MakeCanvas("Home");
    rt::Image* face = MakeImage(canvas, "Next", {0, 0}, {400, 160}, {1, 0.8f, 0.2f, 1});
    auto* button = face->gameObject()->AddComponent<rt::Button>();
    const rt::Color pressed{0.5f, 0.5f, 0.5f, 1};
    const rt::Color disabled{0.3f, 0.3f, 0.3f, 0.5f};
    button->SetColors({1, 1, 1, 1}, pressed, disabled);
    int clicks = 0;
    // The listener refers to a local counter, so no click may be sent once the test body has
    // ended.
    button->onClick().AddListener([&] { ++clicks; });
    const Vector2 at = ScreenOf({0, 0});

    input.Press(0, at);
    EXPECT_EQ(face->tint(), pressed);
    EXPECT_EQ(face->color(), (rt::Color{1, 0.8f, 0.2f, 1})) << "the tint leaves the graphic's own colour alone";
    // The face is 160 high and ends 80 above its centre, so y = 300 is well off it.
    input.Move(0, ScreenOf({0, 300}));
    EXPECT_EQ(face->tint(), (rt::Color{1, 1, 1, 1})) << "dragged off: not pressed-looking";
    input.Move(0, at + Vector2{1, 1});
    EXPECT_EQ(face->tint(), pressed);
    // The finger went far away and came back, yet the click survives. Nothing here handles drags,
    // so none began to cancel it, unlike in the list test above.
    input.Release(0, at);
    EXPECT_EQ(face->tint(), (rt::Color{1, 1, 1, 1}));
    EXPECT_EQ(clicks, 1) << "released on it, nothing dragged: a click";

    input.Press(0, at);
    input.Release(0, ScreenOf({0, 300}));
    EXPECT_EQ(clicks, 1) << "released elsewhere";

    button->SetInteractable(false);
    // The tint follows the switch at once, without waiting for a pointer event.
    EXPECT_EQ(face->tint(), disabled);
    input.Press(0, at);
    input.Release(0, at);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(face->tint(), disabled);
}

}  // namespace
