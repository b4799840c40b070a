/*
 * Turns SDL events into WindowEvents, with pointer positions in drawable pixels measured from the
 * bottom left. Translate handles one event at a time and relies on the sizes from the last
 * SetSizes call. The list of fingers now down is carried between calls: a press adds an entry,
 * motion looks it up and a release removes it, so events must arrive in the order SDL gives them.
 * Events of no interest come back as a default WindowEvent.
 */
#include "platform/window/sdl_event_translator.h"

#include <algorithm>

namespace rt {

void SdlEventTranslator::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    // At least 1 each, so a window reported with zero size cannot cause a division by zero in
    // MouseToScreen.
    windowWidth_ = std::max(windowWidth, 1);
    windowHeight_ = std::max(windowHeight, 1);
    drawableWidth_ = std::max(drawableWidth, 1);
    drawableHeight_ = std::max(drawableHeight, 1);
}

Vector2 SdlEventTranslator::MouseToScreen(int x, int y) const {
    // SDL's origin is the top left in window coordinates; ours the bottom left in pixels. Half a unit
    // puts the point at the centre of the pixel under the cursor.
    const float scaleX = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
    const float scaleY = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
    // With a 540x960 window on a 1080x1920 drawable both scales are 2: the top left point (0, 0)
    // becomes (1, 1919), and y = 959 on the bottom row becomes 1.
    return Vector2{(static_cast<float>(x) + 0.5f) * scaleX,
                   (static_cast<float>(windowHeight_ - y) - 0.5f) * scaleY};
}

Vector2 SdlEventTranslator::TouchToScreen(float x, float y) const {
    // Touch coordinates are normalised over the window, top left origin.
    return Vector2{x * static_cast<float>(drawableWidth_), (1.0f - y) * static_cast<float>(drawableHeight_)};
}

// Matches device and finger together, since two touch devices may use the same finger id. Returns
// -1 for a finger that is not down; real ids start at 1.
int SdlEventTranslator::FindFinger(SDL_TouchID touch, SDL_FingerID finger) const {
    for (const TouchFinger& f : fingers_) {
        if (f.touch == touch && f.finger == finger) return f.pointerId;
    }
    return -1;
}

int SdlEventTranslator::AddFinger(SDL_TouchID touch, SDL_FingerID finger) {
    int id = 1;
    // Takes the lowest free id: with 1 and 3 held, the next finger gets 2. A finger keeps its id
    // until it is lifted.
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [id](const TouchFinger& f) { return f.pointerId == id; })) {
        ++id;
    }
    fingers_.push_back(TouchFinger{touch, finger, id});
    return id;
}

void SdlEventTranslator::RemoveFinger(int pointerId) {
    std::erase_if(fingers_, [pointerId](const TouchFinger& f) { return f.pointerId == pointerId; });
}

WindowEvent SdlEventTranslator::FromWindowEvent(const SDL_WindowEvent& window) const {
    WindowEvent out;
    switch (window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.kind = WindowEvent::Kind::FocusGained;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.kind = WindowEvent::Kind::FocusLost;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            out.kind = WindowEvent::Kind::Quit;
            break;
        // SDL sends this for every size change, by the user or by a call, while
        // SDL_WINDOWEVENT_RESIZED covers only outside changes; handling both would report one
        // resize twice.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            out.kind = WindowEvent::Kind::Resized;
            break;
        default:
            break;
    }
    return out;
}

WindowEvent SdlEventTranslator::Translate(const SDL_Event& event) {
    WindowEvent out;
    switch (event.type) {
        case SDL_QUIT:
            out.kind = WindowEvent::Kind::Quit;
            break;
        case SDL_WINDOWEVENT:
            out = FromWindowEvent(event.window);
            break;
        case SDL_KEYDOWN:
            // Key repeats are skipped, so holding Escape asks to quit once.
            if (event.key.keysym.sym == SDLK_ESCAPE && event.key.repeat == 0)
                out.kind = WindowEvent::Kind::Quit;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL can also report a touch as mouse events. Those are dropped here and below, or
            // one tap would press two pointers.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            out.kind = event.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Kind::PointerDown
                                                         : WindowEvent::Kind::PointerUp;
            out.position = MouseToScreen(event.button.x, event.button.y);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            out.kind = WindowEvent::Kind::PointerMove;
            out.position = MouseToScreen(event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            out.kind = WindowEvent::Kind::Wheel;
            out.position = MouseToScreen(event.wheel.mouseX, event.wheel.mouseY);
            // Flipped (natural) scrolling reports the opposite sign, which is turned back: -1.5
            // flipped becomes 1.5. Fractions of a notch are kept.
            out.wheel =
                event.wheel.preciseY * (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
            break;
        case SDL_FINGERDOWN: {
            // The reverse case: touches SDL makes up from the mouse, already handled as mouse
            // events.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            // A repeated press of a held finger is ignored; a second entry would outlive the
            // release, which removes only the first one's id.
            if (FindFinger(event.tfinger.touchId, event.tfinger.fingerId) >= 0) break;
            out.kind = WindowEvent::Kind::PointerDown;
            out.pointerId = AddFinger(event.tfinger.touchId, event.tfinger.fingerId);
            out.position = TouchToScreen(event.tfinger.x, event.tfinger.y);
            break;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            const int id = FindFinger(event.tfinger.touchId, event.tfinger.fingerId);
            // Motion or release without a recorded press is dropped, so no pointer moves or lifts
            // without having gone down.
            if (id < 0) break;
            out.pointerId = id;
            out.position = TouchToScreen(event.tfinger.x, event.tfinger.y);
            if (event.type == SDL_FINGERUP) {
                out.kind = WindowEvent::Kind::PointerUp;
                // Frees the id for the next press; the event already holds its own copy.
                RemoveFinger(id);
            } else {
                out.kind = WindowEvent::Kind::PointerMove;
            }
            break;
        }
        default:
            break;
    }
    return out;
}

}  // namespace rt
