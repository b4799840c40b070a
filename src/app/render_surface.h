#pragma once

#include <memory>

#include "app/app_options.h"

namespace rt {
class DebugConsoleOverlay;
class Engine;
class GameWindow;
class GlRenderBackend;
class OffscreenGlContext;
}  // namespace rt

namespace Game::App {

// Where a run's frames go: the game window, an off-screen GL framebuffer (a screenshot without a
// window), or nowhere (the null backend of a plain headless run).
class RenderSurface {
public:
    // A window unless --headless or there is no display; without one, an off-screen context only
    // when a screenshot is asked for. Throws std::runtime_error naming the screenshot file when it
    // cannot be drawn for want of a GL context, and UsageError when there is no window and nothing
    // would end the run.
    static std::unique_ptr<RenderSurface> Open(const AppOptions& options);
    RenderSurface(const RenderSurface&) = delete;
    RenderSurface& operator=(const RenderSurface&) = delete;
    ~RenderSurface();

    bool windowed() const { return window_ != nullptr; }
    // True when frames are drawn for real (window or off-screen), false with the null backend.
    bool rendering() const { return window_ != nullptr || offscreen_ != nullptr; }
    // Null unless windowed.
    rt::GameWindow* window() const { return window_.get(); }
    // The screen's size in pixels (the window's drawable, the off-screen image, or the options' size).
    int width() const { return width_; }
    int height() const { return height_; }

    // Installs the render pipeline on `engine` with the GL backend drawing into this surface (or the
    // null backend) and, in a window, pumps the window's events at the engine's input phase and lays
    // the debug console's overlay (the backquote key) over the game's image.
    // Detach removes both: call it after Engine::Shutdown (scenes release their textures through the
    // backend) and before the engine is destroyed.
    void Attach(rt::Engine& engine);
    void Detach();

    // Shows the frame just drawn (swaps the window; nothing off screen).
    void Present();

private:
    RenderSurface() = default;
    void Resize(int width, int height);

    std::unique_ptr<rt::GameWindow> window_;
    std::unique_ptr<rt::OffscreenGlContext> offscreen_;
    rt::GlRenderBackend* backend_ = nullptr;  // owned by the installed pipeline
    std::unique_ptr<rt::DebugConsoleOverlay> console_;  // in a window, while attached
    int width_ = 0;
    int height_ = 0;
    bool attached_ = false;
};

}  // namespace Game::App
