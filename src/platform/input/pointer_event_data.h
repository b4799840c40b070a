#pragma once

#include "platform/engine/math.h"

namespace rt {

// One finger's pointer record. The input keeps one record per finger for as long as it is down, so
// the same object arrives with the finger's press and with its release: its address is the finger's
// identity. Positions in screen pixels, origin at the bottom left.
class PointerEventData {
public:
    int pointerId = 0;  // 0 for the mouse's left button, the touch finger's id otherwise
    Vector2 position{0, 0};
    Vector2 pressPosition{0, 0};
    Vector2 delta{0, 0};        // movement since the previous event of this finger
    double pressTime = 0.0;     // unscaled seconds at the press
    Vector2 scrollDelta{0, 0};  // wheel events only: notches, positive y away from the user
};

}  // namespace rt
