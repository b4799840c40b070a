// What a real level costs: the frame time of a level scene rendered by the GL backend from the level
// camera's pose at the start of the race (Mesa llvmpipe here), and the wall time of a headless autopilot
// run per simulated second. Level_1_3 is the reference; the largest stage of city 5 should stay within
// 1.2x its frame time and no dearer per simulated second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "level_bench_world.h"
#include "platform/rendering.h"
#include "platform/rendering/gl/gl_render_backend.h"
#include "platform/rendering/gl/offscreen_gl_context.h"

namespace {

using Driver = Game::App::PlaySession::Driver;

// The reference stage and the largest stage of city 5 (most scene objects), rendered and played; the
// first and last stages of city 1, played only.
const char* const kLevels[] = {"Level_1_3", "Level_5_3", "Level_1_1", "Level_1_5"};

void BM_RenderLevel(benchmark::State& state) {
    const std::string level = kLevels[state.range(0)];
    constexpr int kWidth = 540, kHeight = 960;
    std::string whyNot;
    auto context = rt::OffscreenGlContext::TryCreate(kWidth, kHeight, &whyNot);
    if (context == nullptr) {
        state.SkipWithError(("no off-screen GL context: " + whyNot).c_str());
        return;
    }
    {
        bench::LevelBenchWorld world(level, Driver::Timeline);
        auto backend = std::make_unique<rt::GlRenderBackend>();
        backend->SetScreenFramebuffer(context->framebuffer(), kWidth, kHeight);
        rt::RenderPipeline& pipeline = rt::RenderPipeline::Install(*world.engine, std::move(backend));
        pipeline.SetScreenSize(kWidth, kHeight);
        if (!world.StepUntil([&] { return world.session->ready(); }, 10)) {
            state.SkipWithError(("level did not get ready: " + level).c_str());
            rt::RenderPipeline::Uninstall();
            return;
        }
        world.StepUntil([] { return false; }, 1.0);  // the camera settles on the waiting bus
        glFinish();
        for (auto _ : state) {
            pipeline.RenderFrame();
            glFinish();
        }
        const double frames = static_cast<double>(state.iterations());
        state.counters["ms_per_frame"] =
            benchmark::Counter(frames / 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.counters["draws"] = static_cast<double>(pipeline.lastFrame().draws.size());
        state.SetLabel(level);
        rt::RenderPipeline::Uninstall();
    }
}

BENCHMARK(BM_RenderLevel)->ArgName("level")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One iteration plays the whole level with the autopilot, headless; the counter is wall time per
// simulated second of the race.
void BM_AutopilotLevel(benchmark::State& state) {
    const std::string level = kLevels[state.range(0)];
    double wallSeconds = 0, simulatedSeconds = 0;
    for (auto _ : state) {
        bench::LevelBenchWorld world(level, Driver::Autopilot);
        world.StepUntil([&] { return world.session->ready(); }, 10);
        const auto start = std::chrono::steady_clock::now();
        const bool finished = world.StepUntil([&] { return world.session->finished(); }, 240);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(wall);  // the race only, not loading the level
        wallSeconds += wall;
        simulatedSeconds += world.session->racingSeconds();
        if (!finished || !world.session->victory()) state.SkipWithError(("the autopilot did not win " + level).c_str());
    }
    state.counters["ms_per_sim_s"] = simulatedSeconds > 0 ? 1000 * wallSeconds / simulatedSeconds : 0;
    state.counters["sim_s"] = simulatedSeconds / static_cast<double>(state.iterations());
    state.SetLabel(level);
}

BENCHMARK(BM_AutopilotLevel)->ArgName("level")->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

}  // namespace
