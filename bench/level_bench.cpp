// What a real level costs: the frame time of a level scene rendered by the GL backend from the level
// camera's pose at the start of the race (Mesa llvmpipe here), and the wall time of a headless autopilot
// run per simulated second. Level_1_3 is the reference; the largest stage of city 5 should stay within
// 1.2x its frame time and no dearer per simulated second. And the heap allocations per frame of a steady
// stretch of a race, which must be 0.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

#include "app/alloc_counter.h"
#include "level_bench_world.h"
#include "platform/analytics/analytics_services.h"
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

// Heap allocations (operator new and malloc) per frame over frames 600 to 1200 of a headless autopilot
// run with analytics off, counted from the level's first frame: the race is under way, cars and
// passengers come and go. Everything the level shows has been loaded and pooled by then, so the goal is
// 0; `max_in_frame` shows a spike (a prefab read again, a save written) that the mean would hide.
// Level_1_5 has two traffic lanes; Level_1_1 none, only passengers.
const char* const kSteadyLevels[] = {"Level_1_5", "Level_1_1"};

void BM_LevelSteadyAllocations(benchmark::State& state) {
    const std::string level = kSteadyLevels[state.range(0)];
    constexpr int kFirstFrame = 600, kEndFrame = 1200;
    if (!Game::App::AllocationCountingEnabled()) {
        state.SkipWithError("allocations are not counted in this build");
        return;
    }
    std::uint64_t allocations = 0, maxInFrame = 0;
    for (auto _ : state) {
        bench::LevelBenchWorld world(level, Driver::Autopilot);
        rt::AnalyticsServices::SetEnabled(false);
        world.StepFrames(kFirstFrame);
        if (!world.session->raceStarted() || world.session->finished()) {
            state.SkipWithError(("the race is not under way at frame 600 of " + level).c_str());
            return;
        }
        for (int frame = kFirstFrame; frame < kEndFrame; ++frame) {
            const std::uint64_t before = Game::App::AllocationCount();
            world.engine->Frame(bench::LevelBenchWorld::kFrameDelta);
            const std::uint64_t made = Game::App::AllocationCount() - before;
            allocations += made;
            maxInFrame = std::max(maxInFrame, made);
        }
        if (world.session->finished()) {
            state.SkipWithError(("the race ended before frame 1200 of " + level).c_str());
            return;
        }
    }
    const double frames = static_cast<double>(state.iterations()) * (kEndFrame - kFirstFrame);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["max_in_frame"] = static_cast<double>(maxInFrame);
    state.SetLabel(level);
}

BENCHMARK(BM_LevelSteadyAllocations)->ArgName("level")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
