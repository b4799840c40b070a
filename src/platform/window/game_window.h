#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/window/sdl_event_translator.h"

namespace rt {

class Engine;

struct WindowSettings {
    int width = 540;  // window coordinates; the drawable may be larger on high-DPI screens
    int height = 960;
    std::string title = "Bus Game";
    bool vsync = true;
};

// The game's SDL window with its OpenGL 3.3 core context (current on the main thread while the window
// lives). Attached to an engine, it pumps the OS events at the engine's input phase: pointers to
// PointerInput, focus to the engine, close and Escape to Engine::RequestQuit; a resize updates Screen
// and calls the resize handler with the new drawable size in pixels.
class GameWindow {
public:
    // Opens the window, or returns null and says why (no display, no GL 3.3). SDL's off-screen video
    // driver, which SDL picks by itself when there is no display, counts as no display unless
    // SDL_VIDEODRIVER asks for it. Unless SDL_VIDEODRIVER is set, only the drivers of the displays
    // the environment names (DISPLAY: x11, WAYLAND_DISPLAY: wayland) are tried, and none without.
    static std::unique_ptr<GameWindow> TryOpen(const WindowSettings& settings, std::string* whyNot);
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;
    ~GameWindow();

    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }

    // Pumps events at `engine`'s input phase from now on (one engine at a time); Detach stops it.
    void Attach(Engine& engine);
    void Detach();
    // Handles every pending event now.
    void PumpEvents(Engine& engine);

    // Mouse wheel notches, positive away from the user.
    void SetWheelHandler(std::function<void(float)> handler) { wheelHandler_ = std::move(handler); }
    // The new drawable size in pixels.
    void SetResizeHandler(std::function<void(int, int)> handler) { resizeHandler_ = std::move(handler); }

    // Shows the frame drawn into the default framebuffer (waits for vsync when on).
    void Swap();

private:
    GameWindow() = default;
    void UpdateSizes();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    SdlEventTranslator translator_;
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    Engine* engine_ = nullptr;
    std::uint64_t hookId_ = 0;
    std::function<void(float)> wheelHandler_;
    std::function<void(int, int)> resizeHandler_;
};

}  // namespace rt
