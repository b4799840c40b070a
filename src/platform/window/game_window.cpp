#include "platform/window/game_window.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <cstdlib>
#include <string_view>

#include "platform/engine/engine_log.h"
#include "platform/engine/engine_loop.h"
#include "platform/engine/screen.h"
#include "platform/input/pointer_input.h"

namespace rt {

namespace {

// SDL falls back to a driver that shows nothing when no display answers; a window there is no window.
bool IsHeadlessDriver(std::string_view driver) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked != nullptr && driver == asked) return false;
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

std::unique_ptr<GameWindow> Fail(std::string* whyNot, std::string message) {
    if (whyNot != nullptr) *whyNot = std::move(message);
    return nullptr;
}

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// The video driver to try when the environment names only one kind of display, else null (SDL's own
// order, or the SDL_VIDEODRIVER asked for).
const char* OnlyNamedDriver() {
    if (IsSet("SDL_VIDEODRIVER") || IsSet("DISPLAY") == IsSet("WAYLAND_DISPLAY")) return nullptr;
    return IsSet("DISPLAY") ? "x11" : "wayland";
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::TryOpen(const WindowSettings& settings, std::string* whyNot) {
    // SDL would probe every video driver in turn, and the Wayland client library complains on stderr
    // when XDG_RUNTIME_DIR is unset: try only what the environment names.
    if (!IsSet("SDL_VIDEODRIVER") && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY"))
        return Fail(whyNot, "no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
    if (const char* driver = OnlyNamedDriver()) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return Fail(whyNot, fmt::format("SDL video failed to start: {0}", SDL_GetError()));
    }
    // From here the window object owns the video subsystem: every early return shuts it down.
    std::unique_ptr<GameWindow> window(new GameWindow());
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || IsHeadlessDriver(driver)) {
        return Fail(whyNot,
                    fmt::format("no display (SDL video driver {0})", driver == nullptr ? "none" : driver));
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       settings.width, settings.height,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window->window_ == nullptr)
        return Fail(whyNot, fmt::format("could not open a window: {0}", SDL_GetError()));
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (window->context_ == nullptr) {
        return Fail(whyNot, fmt::format("no OpenGL 3.3 core context: {0}", SDL_GetError()));
    }
    if (const int version = epoxy_gl_version(); version < 33) {
        return Fail(whyNot,
                    fmt::format("OpenGL {0}.{1} is too old; 3.3 core is needed", version / 10, version % 10));
    }
    // Adaptive vsync where the driver has it, else plain vsync.
    if (!settings.vsync) {
        SDL_GL_SetSwapInterval(0);
    } else if (SDL_GL_SetSwapInterval(-1) != 0) {
        SDL_GL_SetSwapInterval(1);
    }
    window->UpdateSizes();
    EngineLog().info(fmt::format("window {0}x{1} (drawable {2}x{3} px), {4}", settings.width, settings.height,
                                 window->drawableWidth_, window->drawableHeight_,
                                 reinterpret_cast<const char*>(glGetString(GL_RENDERER))));
    return window;
}

GameWindow::~GameWindow() {
    Detach();
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GameWindow::UpdateSizes() {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    translator_.SetSizes(width, height, drawableWidth_, drawableHeight_);
    Screen::SetSize(drawableWidth_, drawableHeight_);
}

void GameWindow::Attach(Engine& engine) {
    Detach();
    engine_ = &engine;
    hookId_ = engine.AddHook(FramePhase::Input, "GameWindow.PumpEvents", [this] { PumpEvents(*engine_); });
    Screen::SetSize(drawableWidth_, drawableHeight_);
}

void GameWindow::Detach() {
    if (engine_ != nullptr && Engine::Current() == engine_) engine_->RemoveHook(hookId_);
    engine_ = nullptr;
    hookId_ = 0;
}

void GameWindow::PumpEvents(Engine& engine) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        const WindowEvent translated = translator_.Translate(event);
        switch (translated.kind) {
            case WindowEvent::Kind::Wheel:
                // The UI's scroll lists and the window's own handler (the scene viewer's zoom) both see it.
                PointerInput::Get().Scroll(translated.position, {0, translated.wheel});
                if (wheelHandler_) wheelHandler_(translated.wheel);
                break;
            case WindowEvent::Kind::Resized:
                UpdateSizes();
                if (resizeHandler_) resizeHandler_(drawableWidth_, drawableHeight_);
                break;
            default:
                ApplyWindowEvent(translated, engine, PointerInput::Get());
                break;
        }
    }
}

void GameWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace rt
