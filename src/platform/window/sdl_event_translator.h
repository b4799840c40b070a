#pragma once

#include <SDL.h>

#include <vector>

#include "platform/window/window_event.h"

namespace rt {

// Turns SDL events into the game's window events. Pure over the events it is given (it calls no SDL
// function), so it is tested without a display.
//
// Mouse: the left button is pointer 0; motion moves pointer 0 (the pointers ignore it while the button
// is up); other buttons are ignored. Touch: each SDL finger gets the smallest free pointer id from 1 for
// as long as it is down. SDL also synthesises mouse events from touches (and may synthesise touches from
// the mouse); both copies are dropped, so a finger is never seen twice. Escape and closing the window
// ask to quit.
class SdlEventTranslator {
public:
    // Window size in SDL's window coordinates and drawable size in pixels (they differ on high-DPI
    // screens).
    void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    WindowEvent Translate(const SDL_Event& event);

private:
    struct TouchFinger {
        SDL_TouchID touch;
        SDL_FingerID finger;
        int pointerId;
    };

    Vector2 MouseToScreen(int x, int y) const;
    Vector2 TouchToScreen(float x, float y) const;
    // The pointer id of a finger that is down, or -1.
    int FindFinger(SDL_TouchID touch, SDL_FingerID finger) const;
    int AddFinger(SDL_TouchID touch, SDL_FingerID finger);
    void RemoveFinger(int pointerId);
    WindowEvent FromWindowEvent(const SDL_WindowEvent& window) const;

    int windowWidth_ = 1;
    int windowHeight_ = 1;
    int drawableWidth_ = 1;
    int drawableHeight_ = 1;
    std::vector<TouchFinger> fingers_;  // fingers down now
};

}  // namespace rt
