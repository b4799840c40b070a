#pragma once

#include "platform/engine/math.h"

namespace rt {

// Size of the drawable area in pixels and the part of it not covered by notches or bars. The window
// sets both; headless runs keep the portrait default.
class Screen {
public:
    static int width();
    static int height();
    static Rect safeArea();
    // Sets the size; the safe area becomes the whole screen.
    static void SetSize(int width, int height);
    static void SetSafeArea(const Rect& area);
};

}  // namespace rt
