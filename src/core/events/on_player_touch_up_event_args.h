#pragma once

#include "core/events/player_touch_event_args.h"

namespace Game {

// A finger came up from the driving panel: the bus brakes.
class OnPlayerTouchUpEventArgs final : public PlayerTouchEventArgs<OnPlayerTouchUpEventArgs> {};

}  // namespace Game
