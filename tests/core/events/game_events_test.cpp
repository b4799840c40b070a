/*
 * Checks that pooled event arguments carry the values given to them, drop the pointers they hold
 * when released, and come back from the pool for reuse. Each EventCase pairs a creation call with
 * the checks for its class, and one loop takes the cases through create, release and create again.
 * The order matters, because the cleared checks read an event that has already gone back to the
 * pool. A second test sends a touch event through an EventManager without subscribers and expects
 * the same recycling.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "core/events/on_coin_count_changed_event_args.h"
#include "core/events/on_form_closed_event_args.h"
#include "core/events/on_form_opened_event_args.h"
#include "core/events/on_game_focus_changed_event_args.h"
#include "core/events/on_level_race_started_event_args.h"
#include "core/events/on_player_reach_finish_line_event_args.h"
#include "core/events/on_player_touch_down_event_args.h"
#include "core/events/on_player_touch_up_event_args.h"
#include "core/events/on_quality_level_changed_event_args.h"
#include "platform/framework/event_manager.h"
#include "support/test_world.h"

namespace Game {
namespace {

// Stand-ins for objects the events point at; only their addresses matter here.
alignas(16) char formStorage, configStorage, pointerStorage, busStorage;
// Each of these points at a single char, so a check may compare the pointers but must not read
// through them.
auto* const kForm = reinterpret_cast<GameUIFormLogic*>(&formStorage);
auto* const kConfig = reinterpret_cast<const QualityConfig*>(&configStorage);
auto* const kPointer = reinterpret_cast<rt::PointerEventData*>(&pointerStorage);
auto* const kBus = reinterpret_cast<PlayerBusEntity*>(&busStorage);

// One event class: how to create it with sample values, what a filled and a recycled one hold.
struct EventCase {
    const char* name;
    // Taken from the static UniqueId() so that it can be compared with what the created object
    // reports through Id().
    int uniqueId;
    std::function<rt::GameEventArgs*()> create;
    std::function<void(const rt::GameEventArgs&)> expectFilled;
    // Runs on an event that is already released, so it states which fields the reset clears and
    // which keep their old value.
    std::function<void(const rt::GameEventArgs&)> expectCleared;
};

// The cast is unchecked, so T has to be the class that the same case's create returns.
template <class T>
const T& As(const rt::GameEventArgs& e) {
    return static_cast<const T&>(e);
}

// Both touch classes share the same Create signature and accessors, so one template can build
// their cases.
template <class Touch>
EventCase TouchCase(const char* name) {
    return {name, Touch::UniqueId(), [] { return Touch::Create(kPointer, rt::Vector2(1080, 640)); },
            [](const rt::GameEventArgs& e) {
                EXPECT_EQ(As<Touch>(e).PointerEventData(), kPointer);
                EXPECT_EQ(As<Touch>(e).ControlPanelSize(), rt::Vector2(1080, 640));
            },
            [](const rt::GameEventArgs& e) {
                EXPECT_EQ(As<Touch>(e).PointerEventData(), nullptr);
                // Release drops only the pointer; the size still reads 1080 by 640 until a later
                // Create overwrites it.
                EXPECT_EQ(As<Touch>(e).ControlPanelSize(), rt::Vector2(1080, 640)) << "kept";
            }};
}

// The sample values differ from zero, false and null, so a Create that ignored its arguments would
// fail the filled check.
std::vector<EventCase> AllEvents() {
    return {
        {"OnFormOpenedEventArgs", OnFormOpenedEventArgs::UniqueId(),
         [] { return OnFormOpenedEventArgs::Create(kForm, 12); },
         [](const rt::GameEventArgs& e) {
             EXPECT_EQ(As<OnFormOpenedEventArgs>(e).OpenedForm(), kForm);
             EXPECT_EQ(As<OnFormOpenedEventArgs>(e).OpenedFormType(), 12);
         },
         [](const rt::GameEventArgs& e) {
             EXPECT_EQ(As<OnFormOpenedEventArgs>(e).OpenedForm(), nullptr);
             EXPECT_EQ(As<OnFormOpenedEventArgs>(e).OpenedFormType(), 0);
         }},
        {"OnFormClosedEventArgs", OnFormClosedEventArgs::UniqueId(),
         [] { return OnFormClosedEventArgs::Create(12); },
         [](const rt::GameEventArgs& e) { EXPECT_EQ(As<OnFormClosedEventArgs>(e).ClosedFormType(), 12); },
         [](const rt::GameEventArgs& e) { EXPECT_EQ(As<OnFormClosedEventArgs>(e).ClosedFormType(), 0); }},
        {"OnGameFocusChangedEventArgs", OnGameFocusChangedEventArgs::UniqueId(),
         [] { return OnGameFocusChangedEventArgs::Create(true); },
         [](const rt::GameEventArgs& e) { EXPECT_TRUE(As<OnGameFocusChangedEventArgs>(e).IsFocus()); },
         [](const rt::GameEventArgs& e) {
             // The sample is true so that a reset to false would show up here.
             EXPECT_TRUE(As<OnGameFocusChangedEventArgs>(e).IsFocus()) << "kept";
         }},
        {"OnQualityLevelChangedEventArgs", OnQualityLevelChangedEventArgs::UniqueId(),
         [] { return OnQualityLevelChangedEventArgs::Create(2, kConfig); },
         [](const rt::GameEventArgs& e) {
             EXPECT_EQ(As<OnQualityLevelChangedEventArgs>(e).QualityLevel(), 2);
             EXPECT_EQ(As<OnQualityLevelChangedEventArgs>(e).QualityConfig(), kConfig);
         },
         [](const rt::GameEventArgs& e) {
             EXPECT_EQ(As<OnQualityLevelChangedEventArgs>(e).QualityLevel(), 2) << "kept";
             EXPECT_EQ(As<OnQualityLevelChangedEventArgs>(e).QualityConfig(), nullptr);
         }},
        {"OnCoinCountChangedEventArgs", OnCoinCountChangedEventArgs::UniqueId(),
         [] { return OnCoinCountChangedEventArgs::Create(250); },
         [](const rt::GameEventArgs& e) { EXPECT_EQ(As<OnCoinCountChangedEventArgs>(e).Count(), 250); },
         [](const rt::GameEventArgs& e) {
             EXPECT_EQ(As<OnCoinCountChangedEventArgs>(e).Count(), 250) << "kept";
         }},
        TouchCase<OnPlayerTouchDownEventArgs>("OnPlayerTouchDownEventArgs"),
        TouchCase<OnPlayerTouchUpEventArgs>("OnPlayerTouchUpEventArgs"),
        {"OnLevelRaceStartedEventArgs", OnLevelRaceStartedEventArgs::UniqueId(),
         [] { return OnLevelRaceStartedEventArgs::Create(); }, [](const rt::GameEventArgs&) {},
         [](const rt::GameEventArgs&) {}},
        {"OnPlayerReachFinishLineEventArgs", OnPlayerReachFinishLineEventArgs::UniqueId(),
         [] { return OnPlayerReachFinishLineEventArgs::Create(kBus); },
         [](const rt::GameEventArgs& e) {
             EXPECT_EQ(As<OnPlayerReachFinishLineEventArgs>(e).PlayerBusEntity(), kBus);
         },
         [](const rt::GameEventArgs& e) {
             EXPECT_EQ(As<OnPlayerReachFinishLineEventArgs>(e).PlayerBusEntity(), nullptr);
         }},
    };
}

TEST(GameEventsTest, CreateFillsClearResetsAndThePoolRecycles) {
    std::set<int> ids;
    for (const EventCase& c : AllEvents()) {
        SCOPED_TRACE(c.name);
        rt::GameEventArgs* e = c.create();
        EXPECT_EQ(e->Id(), c.uniqueId);
        EXPECT_GE(c.uniqueId, 0);
        ids.insert(c.uniqueId);
        c.expectFilled(*e);

        rt::ReferencePool::Release(e);
        // Reading e after Release relies on the pool keeping the object alive instead of deleting
        // it.
        c.expectCleared(*e);

        rt::GameEventArgs* again = c.create();
        // The same address shows that the pool handed back the object just released.
        EXPECT_EQ(again, e) << "recycled";
        c.expectFilled(*again);
        // Released again so that the case leaves no event outside the pool.
        rt::ReferencePool::Release(again);
    }
    // The set drops duplicates, so two classes sharing an id would leave 8. A case added to
    // AllEvents raises the expected number.
    EXPECT_EQ(ids.size(), 9u) << "one id per event class";
}

class GameEventsManagerTest : public test::TestWorld {};

TEST_F(GameEventsManagerTest, TouchDownNobodyListensToIsRecycled) {
    auto* events = Spawn("Framework")->AddComponent<rt::EventManager>();
    OnPlayerTouchDownEventArgs* e = OnPlayerTouchDownEventArgs::Create(kPointer, rt::Vector2(1, 1));
    events->Fire(nullptr, e);
    Step();
    EXPECT_TRUE(hookErrors.empty());
    // The event was created with kPointer, so null here shows that it was released although no
    // handler took it.
    EXPECT_EQ(e->PointerEventData(), nullptr);
    // Getting e back from Create proves that it was waiting in the pool and had not merely been
    // cleared.
    EXPECT_EQ(OnPlayerTouchDownEventArgs::Create(nullptr, rt::Vector2(0, 0)), e);
    rt::ReferencePool::Release(e);
}

}  // namespace
}  // namespace Game
