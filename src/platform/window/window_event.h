#pragma once

#include "platform/engine/math.h"

namespace rt {

class Engine;
class PointerInput;

// One OS event as the game sees it, in screen pixels (origin bottom left, the drawable's size).
struct WindowEvent {
    enum class Kind {
        None,
        PointerDown,
        PointerMove,
        PointerUp,
        Wheel,
        FocusGained,
        FocusLost,
        Quit,
        Resized
    };

    Kind kind = Kind::None;
    int pointerId = 0;       // 0 the mouse's left button, 1.. touch fingers
    Vector2 position{0, 0};  // pointer kinds and the wheel (where the mouse is)
    float wheel = 0;         // Wheel: notches, positive away from the user
};

// Hands a pointer, focus or quit event to the engine and the pointers: pointer kinds to `pointers`,
// focus to Engine::SetApplicationFocus (a lost focus also lifts every finger, as the OS will not tell
// us about releases it did not deliver), quit to Engine::RequestQuit. Wheel, Resized and None are the
// window's own business and do nothing here.
void ApplyWindowEvent(const WindowEvent& event, Engine& engine, PointerInput& pointers);

}  // namespace rt
