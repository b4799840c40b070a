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
        events->Unsubscribe(OnPlayerTouchDownEventArgs::UniqueId(),
                            rt::EventHandler::Bind(this, &BusPlayerControlInput::OnPlayerTouchDown));
        events->Unsubscribe(OnPlayerTouchUpEventArgs::UniqueId(),
                            rt::EventHandler::Bind(this, &BusPlayerControlInput::OnPlayerTouchUp));
    }
    currentPointerEventData = nullptr;
}

void BusPlayerControlInput::OnPlayerTouchDown(void* /*sender*/, rt::GameEventArgs& e) {
    if (e.Id() != OnPlayerTouchDownEventArgs::UniqueId() || IsTouching()) return;
    const PlayerBusEntity* bus = OwnerEntityType();
    if (bus == nullptr) return;
    currentPointerEventData = static_cast<OnPlayerTouchDownEventArgs&>(e).PointerEventData();
    if (rt::Rigidbody* body = bus->Rigidbody()) body->SetIsKinematic(false);
    ++TapCount;
    SetShow(*bus, true);
}

void BusPlayerControlInput::OnPlayerTouchUp(void* /*sender*/, rt::GameEventArgs& e) {
    if (e.Id() != OnPlayerTouchUpEventArgs::UniqueId() || !IsTouching()) return;
    if (static_cast<OnPlayerTouchUpEventArgs&>(e).PointerEventData() != currentPointerEventData) return;
    const PlayerBusEntity* bus = OwnerEntityType();
    if (bus == nullptr) return;
    currentPointerEventData = nullptr;
    SetShow(*bus, false);
    ReportEventSystem* report = ReportEventSystem::Get();
    const GameDataSystem* data = GameDataSystem::Get();
    if (report != nullptr && data != nullptr)
        report->ReportLevelAction(HoldTime, data->PassLevel() + 1, data->PlayCount());
    HoldTime = 0;
}

}  // namespace Game
