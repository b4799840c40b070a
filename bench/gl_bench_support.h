#pragma once

// What the GL benchmarks share: an off-screen context whose framebuffer stands for the screen, a
// pipeline on the GL backend drawing into it, and the last frame kept as a PNG on request.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/rendering.h"
#include "platform/rendering/gl/gl_render_backend.h"
#include "platform/rendering/gl/offscreen_gl_context.h"
#include "platform/rendering/gl/png_writer.h"

namespace bench {

// Null (and the benchmark marked skipped) where no GL context can be made.
inline std::unique_ptr<rt::OffscreenGlContext> MakeGlContext(benchmark::State& state, int width, int height) {
    std::string whyNot;
    auto context = rt::OffscreenGlContext::TryCreate(width, height, &whyNot);
    if (context == nullptr) state.SkipWithError(("no off-screen GL context: " + whyNot).c_str());
    return context;
}

// Installs a pipeline on `engine` drawing with the GL backend into the context's framebuffer.
inline rt::RenderPipeline& InstallGlPipeline(rt::Engine& engine, const rt::OffscreenGlContext& context) {
    auto backend = std::make_unique<rt::GlRenderBackend>();
    backend->SetScreenFramebuffer(context.framebuffer(), context.width(), context.height());
    rt::RenderPipeline& pipeline = rt::RenderPipeline::Install(engine, std::move(backend));
    pipeline.SetScreenSize(context.width(), context.height());
    return pipeline;
}

// BUSGAME_BENCH_PNG=folder keeps the last frame of a case as folder/name.png, to see what was measured.
inline void KeepLastFrame(rt::RenderPipeline& pipeline, const std::string& name) {
    const char* folder = std::getenv("BUSGAME_BENCH_PNG");
    if (folder == nullptr) return;
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    if (pipeline.backend().ReadScreenPixels(rgba, width, height))
        rt::WritePng(std::string(folder) + "/" + name + ".png", rgba, width, height);
}

}  // namespace bench
