#pragma once

#include "bus/player_bus_entity.h"
#include "core/unique_id_generator.h"
#include "entity/owner_bound_component_base.h"
#include "platform/framework/game_event_args.h"

namespace rt {
class PointerEventData;
}

namespace Game {

// The one-finger control: a touch-down on the driving panel starts touching (the body turns dynamic,
// the animator's "Show" goes on), the matching touch-up of the same finger ends it and reports how
// long it was held (ReportLevelAction; without GameDataSystem the release fails with the report's
// GameLogicException, as every report does). Other fingers are ignored while one is down. Runs in
// the event manager's dispatch (frame update phase); the level timer advances HoldTime and reads and
// resets TapCount.
class BusPlayerControlInput : public SpecificEntityComponentBase<PlayerBusEntity> {
public:
    static int UniqueId() { return ClassId<BusPlayerControlInput>(); }
    int ID() const override { return UniqueId(); }

    // Subscribes to the touch events; without an event manager the bus simply gets no touches.
    void OnComponentAttach() override;
    // Unsubscribes and drops a touch still down, without a report.
    void OnComponentDetach() override;

    // True while a finger is down.
    bool IsTouching() const { return currentPointerEventData != nullptr; }

private:
    // The finger that is down, by its pointer record's identity; null when none.
    rt::PointerEventData* currentPointerEventData = nullptr;

public:
    // Touch-downs counted since the level timer last reported them.
    int TapCount = 0;
    // Seconds held since the last release.
    float HoldTime = 0;

private:
    void OnPlayerTouchDown(void* sender, rt::GameEventArgs& e);
    void OnPlayerTouchUp(void* sender, rt::GameEventArgs& e);
};

}  // namespace Game
