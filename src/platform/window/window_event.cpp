/*
 * Routes one window event by its kind to the pointers or the engine, keeping no state, so events
 * take effect in the order the caller passes them.
 */
#include "platform/window/window_event.h"

#include "platform/engine/engine_loop.h"
#include "platform/input/pointer_input.h"

namespace rt {

void ApplyWindowEvent(const WindowEvent& event, Engine& engine, PointerInput& pointers) {
    switch (event.kind) {
        case WindowEvent::Kind::PointerDown:
            pointers.Press(event.pointerId, event.position);
            break;
        case WindowEvent::Kind::PointerMove:
            pointers.Move(event.pointerId, event.position);
            break;
        case WindowEvent::Kind::PointerUp:
            pointers.Release(event.pointerId, event.position);
            break;
        case WindowEvent::Kind::FocusGained:
            engine.SetApplicationFocus(true);
            break;
        case WindowEvent::Kind::FocusLost:
            // ReleaseAll returns before the engine is told, so no pointer is still down when it
            // handles the lost focus.
            pointers.ReleaseAll();
            engine.SetApplicationFocus(false);
            break;
        case WindowEvent::Kind::Quit:
            engine.RequestQuit();
            break;
        // Listed instead of a default, so compilers that warn about unhandled enum values flag a
        // newly added kind.
        case WindowEvent::Kind::Wheel:
        case WindowEvent::Kind::Resized:
        case WindowEvent::Kind::None:
            break;
    }
}

}  // namespace rt
