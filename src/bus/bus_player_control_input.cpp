/*
 * Turns the touch events into one held-finger state. A touch-down stores the finger's pointer
 * record, frees the body and counts a tap; the touch-up carrying the same record clears it,
 * reports HoldTime and starts that count again from zero. Attach and detach pair the
 * subscriptions, so events reach the component only in between.
 */
#include "bus/bus_player_control_input.h"

#include "core/events/on_player_touch_down_event_args.h"
#include "core/events/on_player_touch_up_event_args.h"
#include "core/framework.h"
#include "data/save/game_data_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/rendering/animator.h"
#include "services/report_event_system.h"

namespace Game {

namespace {

void SetShow(const PlayerBusEntity& bus, bool show) {
    if (rt::Animator* animator = bus.BusAni()) animator->SetBool("Show", show);
}

// The event manager drops every handler when it is destroyed; a bus torn down after it in the same
// teardown finds its handlers already gone and has nothing left to take back.
void UnsubscribeIfHeld(rt::EventManager& events, int id, const rt::EventHandler& handler) {
    if (events.Check(id, handler)) events.Unsubscribe(id, handler);
}

}  // namespace

void BusPlayerControlInput::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    if (rt::EventManager* events = Framework::EventComponent()) {
        events->Subscribe(OnPlayerTouchDownEventArgs::UniqueId(),
                          rt::EventHandler::Bind(this, &BusPlayerControlInput::OnPlayerTouchDown));
        events->Subscribe(OnPlayerTouchUpEventArgs::UniqueId(),
                          rt::EventHandler::Bind(this, &BusPlayerControlInput::OnPlayerTouchUp));
    }
}

void BusPlayerControlInput::OnComponentDetach() {
    SpecificEntityComponentBase::OnComponentDetach();
    if (rt::EventManager* events = Framework::EventComponent()) {
        // Must be bound to the same object and method as on attach, or Check would not find the
        // subscription.
        UnsubscribeIfHeld(*events, OnPlayerTouchDownEventArgs::UniqueId(),
                          rt::EventHandler::Bind(this, &BusPlayerControlInput::OnPlayerTouchDown));
        UnsubscribeIfHeld(*events, OnPlayerTouchUpEventArgs::UniqueId(),
                          rt::EventHandler::Bind(this, &BusPlayerControlInput::OnPlayerTouchUp));
    }
    // IsTouching is derived from this pointer, so clearing it ends the touch. TapCount and
    // HoldTime keep their values.
    currentPointerEventData = nullptr;
}

void BusPlayerControlInput::OnPlayerTouchDown(void* /*sender*/, rt::GameEventArgs& e) {
    // A second finger during a hold returns here, so it neither replaces the stored record nor
    // counts as a tap.
    if (e.Id() != OnPlayerTouchDownEventArgs::UniqueId() || IsTouching()) return;
    const PlayerBusEntity* bus = OwnerEntityType();
    if (bus == nullptr) return;
    currentPointerEventData = static_cast<OnPlayerTouchDownEventArgs&>(e).PointerEventData();
    // The halt at a stop leaves the body kinematic, and forces do not move a kinematic body; it
    // has to be dynamic again before the engine can push it.
    if (rt::Rigidbody* body = bus->Rigidbody()) body->SetIsKinematic(false);
    ++TapCount;
    SetShow(*bus, true);
}

void BusPlayerControlInput::OnPlayerTouchUp(void* /*sender*/, rt::GameEventArgs& e) {
    if (e.Id() != OnPlayerTouchUpEventArgs::UniqueId() || !IsTouching()) return;
    // With finger A held, the release of finger B is dropped here, and A's own release still ends
    // the touch.
    if (static_cast<OnPlayerTouchUpEventArgs&>(e).PointerEventData() != currentPointerEventData) return;
    const PlayerBusEntity* bus = OwnerEntityType();
    if (bus == nullptr) return;
    // Cleared before the report, so the bus is already released if RequireGameData throws;
    // HoldTime then keeps its value, as its reset comes last.
    currentPointerEventData = nullptr;
    SetShow(*bus, false);
    if (ReportEventSystem* report = ReportEventSystem::Get()) {
        const GameDataSystem& data = ReportEventSystem::RequireGameData();
        // With PassLevel() at 4, the action is reported for level 5.
        report->ReportLevelAction(HoldTime, data.PassLevel() + 1, data.PlayCount());
    }
    HoldTime = 0;
}

}  // namespace Game
