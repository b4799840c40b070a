/*
 * Feeds hand-built SDL events to the translator and checks the window events that come back: kind,
 * pointer id, position and wheel amount. Small builders fill in the union member that goes with
 * the event type. The fixture sets the window size in points and in pixels before each test, since
 * positions come out in pixels with y counted from the bottom. The translator remembers which
 * fingers are down, so the order of touch events within a test matters.
 */
#include "platform/window/sdl_event_translator.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Kind = rt::WindowEvent::Kind;

// x and y are window points from the top left. `which` tells a real mouse, 0 here, from
// SDL_TOUCH_MOUSEID, the mark of a mouse event SDL made from a touch.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// Finger coordinates are fractions of the window from 0 to 1, not points. Device and finger id
// together identify a finger, so calls that leave out `touch` stay on the same device.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

class SdlEventTranslatorTest : public ::testing::Test {
protected:
    // A 540x960 window on a 2x screen: 1080x1920 pixels.
    void SetUp() override { translator.SetSizes(540, 960, 1080, 1920); }
    rt::SdlEventTranslator translator;
};

TEST_F(SdlEventTranslatorTest, TheLeftMouseButtonIsPointerZeroInPixelsFromTheBottomLeft) {
    rt::WindowEvent down = translator.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0));
    EXPECT_EQ(down.kind, Kind::PointerDown);
    EXPECT_EQ(down.pointerId, 0);
    // The middle of the point is what gets scaled: x = (0 + 0.5) * 2 = 1 and y = 1920 - (0 + 0.5)
    // * 2 = 1919.
    EXPECT_EQ(down.position, (rt::Vector2{1, 1919}));

    rt::WindowEvent move = translator.Translate(MouseMotion(270, 480));
    EXPECT_EQ(move.kind, Kind::PointerMove);
    EXPECT_EQ(move.position, (rt::Vector2{541, 959}));

    rt::WindowEvent up = translator.Translate(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 539, 959));
    EXPECT_EQ(up.kind, Kind::PointerUp);
    EXPECT_EQ(up.position, (rt::Vector2{1079, 1}));
}

TEST_F(SdlEventTranslatorTest, EventsTheGameDoesNotUseTranslateToNothing) {
    struct Case {
        const char* name;
        SDL_Event event;
    };
    // SDL can report one touch as both finger and mouse events, and a mouse press likewise;
    // dropping the made-up one keeps a press from counting twice.
    const Case cases[] = {
        {"right button", MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5)},
        {"mouse press made up from a touch",
         MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID)},
        {"mouse motion made up from a touch", MouseMotion(5, 5, SDL_TOUCH_MOUSEID)},
        {"touch made up from the mouse", Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)},
        {"lift of a finger never seen", Finger(SDL_FINGERUP, 42, 0.5f, 0.5f)},
        {"held Escape repeating", Key(SDLK_ESCAPE, 1)},
        {"another key", Key(SDLK_SPACE)},
        {"window moved", Window(SDL_WINDOWEVENT_MOVED)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(translator.Translate(c.event).kind, Kind::None) << c.name;
    }
}

TEST_F(SdlEventTranslatorTest, EachTouchFingerGetsTheSmallestFreePointerIdWhileItIsDown) {
    rt::WindowEvent a = translator.Translate(Finger(SDL_FINGERDOWN, 100, 0.25f, 0.75f));
    rt::WindowEvent b = translator.Translate(Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f));
    EXPECT_EQ(a.kind, Kind::PointerDown);
    // Id 0 belongs to the mouse, so fingers start at 1 whatever their SDL id is.
    EXPECT_EQ(a.pointerId, 1);
    // Fingers get no half-point shift: x = 0.25 * 1080 = 270 and y = (1 - 0.75) * 1920 = 480.
    EXPECT_EQ(a.position, (rt::Vector2{270, 480}));
    EXPECT_EQ(b.pointerId, 2);

    rt::WindowEvent moveA = translator.Translate(Finger(SDL_FINGERMOTION, 100, 0.5f, 0.0f));
    EXPECT_EQ(moveA.kind, Kind::PointerMove);
    EXPECT_EQ(moveA.pointerId, 1);
    EXPECT_EQ(moveA.position, (rt::Vector2{540, 1920}));

    rt::WindowEvent upA = translator.Translate(Finger(SDL_FINGERUP, 100, 0.5f, 0.0f));
    EXPECT_EQ(upA.kind, Kind::PointerUp);
    EXPECT_EQ(upA.pointerId, 1);

    // The same SDL finger id on another touch device is another finger; id 1 is free again.
    rt::WindowEvent c = translator.Translate(Finger(SDL_FINGERDOWN, 0, 0.1f, 0.1f, 8));
    EXPECT_EQ(c.pointerId, 1);
    // Finger 0 of device 7 still holds id 2, although finger 0 of device 8 has gone down since.
    EXPECT_EQ(translator.Translate(Finger(SDL_FINGERUP, 0, 0.1f, 0.1f)).pointerId, 2);
}

TEST_F(SdlEventTranslatorTest, WindowAndKeyEvents) {
    struct Case {
        const char* name;
        SDL_Event event;
        Kind expected;
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.5f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    const Case cases[] = {
        {"quit", quit, Kind::Quit},
        {"close button", Window(SDL_WINDOWEVENT_CLOSE), Kind::Quit},
        {"Escape", Key(SDLK_ESCAPE), Kind::Quit},
        {"focus gained", Window(SDL_WINDOWEVENT_FOCUS_GAINED), Kind::FocusGained},
        {"focus lost", Window(SDL_WINDOWEVENT_FOCUS_LOST), Kind::FocusLost},
        {"resized", Window(SDL_WINDOWEVENT_SIZE_CHANGED), Kind::Resized},
        {"wheel", wheel, Kind::Wheel},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(translator.Translate(c.event).kind, c.expected) << c.name;
    }
    EXPECT_EQ(translator.Translate(wheel).wheel, 1.5f);
    // The wheel turns where the mouse is, in screen pixels like the pointer kinds.
    wheel.wheel.mouseX = 270;
    wheel.wheel.mouseY = 0;
    EXPECT_EQ(translator.Translate(wheel).position, (rt::Vector2{541, 1919}));
    // A flipped direction reverses the sign, so the same 1.5 comes out as -1.5.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    EXPECT_EQ(translator.Translate(wheel).wheel, -1.5f);
}

}  // namespace
