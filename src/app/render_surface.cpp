/*
 * Decides where a run draws, a window, an offscreen OpenGL context or nowhere, and connects that
 * choice to an engine. Open makes the choice once; Attach installs the render pipeline, the window
 * and the debug console for an engine, and Detach takes them down in reverse. Resize is the one
 * place where a new size reaches the screen, the pipeline and the backend.
 */
#include "app/render_surface.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <stdexcept>

#include "platform/debug_console/debug_console_overlay.h"
#include "platform/engine/engine_loop.h"
#include "platform/engine/screen.h"
#include "platform/rendering/gl/gl_render_backend.h"
#include "platform/rendering/gl/offscreen_gl_context.h"
#include "platform/rendering/render_pipeline.h"
#include "platform/window/game_window.h"

namespace Game::App {

std::unique_ptr<RenderSurface> RenderSurface::Open(const AppOptions& options) {
    std::unique_ptr<RenderSurface> surface(new RenderSurface());
    surface->width_ = options.width;
    surface->height_ = options.height;
    if (!options.headless) {
        rt::WindowSettings settings;
        settings.width = options.width;
        settings.height = options.height;
        // Measured frames should time the game, not the display's refresh.
        settings.vsync = !options.benchmark;
        std::string whyNot;
        surface->window_ = rt::GameWindow::TryOpen(settings, &whyNot);
        if (surface->window_ != nullptr) {
            // The drawable size can differ from the size asked for, as on high-density displays,
            // and rendering needs the real one.
            surface->width_ = surface->window_->drawableWidth();
            surface->height_ = surface->window_->drawableHeight();
            return surface;
        }
        RequireAnEndWithoutWindow(
            options, fmt::format("no window ({0}), so nothing would end this headless run", whyNot));
        spdlog::info("no window ({0}); running headless", whyNot);
    }
    // Reached only without a window, so window_ and offscreen_ are never both set. A screenshot
    // cannot do without a context, so failure here throws instead of falling back.
    if (!options.screenshot.empty()) {
        std::string whyNot;
        surface->offscreen_ = rt::OffscreenGlContext::TryCreate(options.width, options.height, &whyNot);
        if (surface->offscreen_ == nullptr) {
            throw std::runtime_error(fmt::format("cannot draw the screenshot {0}: no OpenGL context ({1})",
                                                 options.screenshot, whyNot));
        }
    }
    return surface;
}

RenderSurface::~RenderSurface() {
    Detach();
}

void RenderSurface::Attach(rt::Engine& engine) {
    // Lets a surface move on to another engine; on a first call it does nothing.
    Detach();
    std::unique_ptr<rt::GlRenderBackend> backend;
    if (rendering()) {
        backend = std::make_unique<rt::GlRenderBackend>();
        // Ownership moves into the pipeline below; this plain pointer stays behind for Resize, and
        // Detach clears it.
        backend_ = backend.get();
    }
    rt::RenderPipeline::Install(engine, std::move(backend));
    // Set before the window steps, so that Detach still undoes the install if one of them throws.
    attached_ = true;
    // Needs the pipeline installed and backend_ set, since it passes the size to both.
    Resize(width_, height_);
    if (window_ != nullptr) {
        window_->SetResizeHandler([this](int width, int height) { Resize(width, height); });
        window_->Attach(engine);
        // Made after the pipeline, so it draws after (over) the game's UI. The game runs on without it.
        try {
            console_ = std::make_unique<rt::DebugConsoleOverlay>(engine);
        } catch (const std::runtime_error& e) {
            spdlog::warn("no debug console in this window: {0}", e.what());
        }
    }
}

void RenderSurface::Detach() {
    if (!attached_) return;
    console_.reset();
    if (window_ != nullptr) {
        window_->Detach();
        // The handler holds `this`, so it must not outlive the surface.
        window_->SetResizeHandler({});
    }
    rt::RenderPipeline::Uninstall();
    backend_ = nullptr;
    attached_ = false;
}

void RenderSurface::Resize(int width, int height) {
    width_ = width;
    height_ = height;
    rt::Screen::SetSize(width, height);
    if (rt::RenderPipeline* pipeline = rt::RenderPipeline::Get()) pipeline->SetScreenSize(width, height);
    if (backend_ != nullptr) {
        // Framebuffer 0 is OpenGL's default one, which belongs to the window.
        backend_->SetScreenFramebuffer(offscreen_ != nullptr ? offscreen_->framebuffer() : 0, width, height);
    }
}

void RenderSurface::Present() {
    if (window_ != nullptr) window_->Swap();
}

}  // namespace Game::App
