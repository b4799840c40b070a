#pragma once

#include "core/events/player_touch_event_args.h"

namespace Game {

// A finger went down on the driving panel: starts the race, and drives the bus while held.
class OnPlayerTouchDownEventArgs final : public PlayerTouchEventArgs<OnPlayerTouchDownEventArgs> {};

}  // namespace Game
