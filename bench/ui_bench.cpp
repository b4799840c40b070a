// Frame cost of the UI a race keeps open: the home screen, the driving panel and the coin counter,
// opened from the game's prefabs through UISystem and drawn by the UI camera as an overlay of the main
// camera (see UiBenchWorld), one engine frame at a time through the GL backend off screen (Mesa
// llvmpipe here), waited for with glFinish. The same frame with the UI camera out of the main camera's
// stack is the baseline: the UI's draw cost is the difference (the forms' updates and canvas checks run
// in both). On a shared machine the two drift apart with the load, so BM_UiCost interleaves them: each
// iteration renders the frame with the UI camera in the stack and then without it, and reports the
// median difference (ui_ms_per_frame). "changing" earns a coin every frame through the save, so the
// counter's label is set again and pops each frame.
// BM_UiUpkeep runs the same frames on the null backend: the CPU side alone (form updates, events,
// tweens, layout checks, rebuilds, gathering) and the allocations of our code (the GL driver allocates
// on its own in the frames above). Once warm the UI itself allocates nothing with the counter still:
// what remains is the save's automatic write (a few dozen allocations once a minute of game time). A
// changing counter adds the pop's tween, one a change.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/alloc_counter.h"
#include "gl_bench_support.h"
#include "ui_bench_world.h"

namespace {

// Long enough for the counter's opening pop (0.4 s) to end and every glyph to be rasterised.
constexpr int kWarmFrames = 40;

struct UiCase {
    int width, height;
    bool changing;
};

// The frame under test, stepped once per call.
struct UiRun {
    std::unique_ptr<rt::OffscreenGlContext> context;
    std::unique_ptr<bench::UiBenchWorld> world;
    bool changing = false;

    // False (the benchmark marked skipped) where a GL frame was asked for and no context can be made.
    bool Start(benchmark::State& state, const UiCase& c, bool gl) {
        if (gl && (context = bench::MakeGlContext(state, c.width, c.height)) == nullptr) return false;
        world = std::make_unique<bench::UiBenchWorld>(c.width, c.height, context.get());
        changing = c.changing;
        for (int i = 0; i < kWarmFrames; ++i) Frame();
        return true;
    }
    void Frame() {
        if (changing) world->EarnCoin();
        world->Frame();
    }
};

UiCase CaseOf(const benchmark::State& state, int changingArg) {
    return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
            state.range(changingArg) != 0};
}

int UiBatches() {
    int batches = 0;
    for (rt::Canvas* canvas : rt::Canvas::All()) batches += static_cast<int>(canvas->batches().size());
    return batches;
}

void RunUiFrames(benchmark::State& state, bool gl) {
    const bool withUi = state.range(2) != 0;
    UiRun run;
    if (!run.Start(state, CaseOf(state, 3), gl)) return;
    run.world->ShowUi(withUi);
    run.Frame();
    const int rebuildsBefore = bench::UiBenchWorld::Rebuilds();

    std::uint64_t allocationsBefore = Game::App::AllocationCount();
    for (auto _ : state) run.Frame();
    double frames = std::max(1.0, static_cast<double>(state.iterations()));
    if (gl) {
        state.counters["ms_per_frame"] =
            benchmark::Counter(frames / 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(Game::App::AllocationCount() - allocationsBefore) / frames;
    state.counters["rebuilds_per_frame"] =
        static_cast<double>(bench::UiBenchWorld::Rebuilds() - rebuildsBefore) / frames;
    state.counters["ui_batches"] = UiBatches();
    if (gl && withUi && !run.changing) {
        bench::KeepLastFrame(*run.world->pipeline,
                             "ui_" + std::to_string(state.range(0)) + "x" + std::to_string(state.range(1)));
    }
}

void BM_UiFrame(benchmark::State& state) {
    RunUiFrames(state, true);
}

void BM_UiCost(benchmark::State& state) {
    UiRun run;
    if (!run.Start(state, CaseOf(state, 2), true)) return;
    using Clock = std::chrono::steady_clock;
    auto timed = [&](bool withUi) {
        run.world->ShowUi(withUi);
        Clock::time_point start = Clock::now();
        run.Frame();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    // The median of the paired differences: a load spike on the shared machine lands in one pair only.
    std::vector<double> differences;
    differences.reserve(static_cast<std::size_t>(state.max_iterations));
    double with = 0;
    for (auto _ : state) {
        const double withUi = timed(true);
        with += withUi;
        differences.push_back(withUi - timed(false));
    }
    if (differences.empty()) return;
    auto middle = differences.begin() + static_cast<std::ptrdiff_t>(differences.size() / 2);
    std::nth_element(differences.begin(), middle, differences.end());
    double n = static_cast<double>(differences.size());
    // Screen pixels the UI's quads cover (overdraw counted), in millions.
    double covered = 0;
    for (rt::Canvas* canvas : rt::Canvas::All()) {
        const auto& v = canvas->vertices();
        const double pixelsPerUnit = canvas->scaleFactor();
        for (std::size_t q = 0; q + 3 < v.size(); q += 4) {
            covered +=
                std::abs((v[q + 2].position.x - v[q].position.x) * (v[q + 2].position.y - v[q].position.y)) *
                pixelsPerUnit * pixelsPerUnit;
        }
    }
    state.counters["ui_megapixels"] = covered / 1e6;
    state.counters["ui_ms_per_frame"] = *middle;
    state.counters["frame_ms_with_ui"] = with / n;
}

void BM_UiUpkeep(benchmark::State& state) {
    RunUiFrames(state, false);
}

BENCHMARK(BM_UiFrame)
    ->ArgNames({"w", "h", "ui", "changing"})
    ->Args({540, 960, 0, 0})
    ->Args({540, 960, 1, 0})
    ->Args({540, 960, 1, 1})
    ->Args({1080, 1920, 0, 0})
    ->Args({1080, 1920, 1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_UiCost)
    ->ArgNames({"w", "h", "changing"})
    ->Args({540, 960, 0})
    ->Args({540, 960, 1})
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 1})
    ->MinTime(2.0)  // a few hundred pairs at phone sizes
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_UiUpkeep)
    ->ArgNames({"w", "h", "ui", "changing"})
    ->Args({540, 960, 1, 0})
    ->Args({540, 960, 1, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
