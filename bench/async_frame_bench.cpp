// Per-frame cost of the asynchronous runtime once warm, with heap allocations counted per frame:
// coroutine tasks parked on NextFrame, routines yielding every frame, and running tweens.
// All three must allocate nothing in steady state.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/alloc_counter.h"
#include "platform/engine.h"
#include "platform/tasks.h"
#include "platform/tweening.h"

namespace {

constexpr int kTasks = 100;
constexpr int kRoutines = 50;
constexpr int kTweens = 50;
// Frames stepped before the first counter reading, so that allocations made while tasks, routines
// and tweens start up stay out of the per-frame figure.
constexpr int kWarmFrames = 5;

// Loops for good, so a task ends only by being destroyed while parked. It holds a reference to the
// caller's counter, which must therefore outlive it; in the benchmark `tasks` is declared after
// `ticks` and is destroyed first.
rt::Task<void> EveryFrame(long long& ticks) {
    while (true) {
        co_await rt::NextFrame();
        ++ticks;
    }
}

rt::Routine YieldEveryFrame(long long& ticks) {
    while (true) {
        co_yield nullptr;
        ++ticks;
    }
}

void BM_TasksRoutinesAndTweens(benchmark::State& state) {
    rt::Engine engine;
    rt::Scene* scene = engine.CreateScene("Bench");
    long long ticks = 0;
    std::vector<rt::Task<void>> tasks;
    for (int i = 0; i < kTasks; ++i) tasks.push_back(EveryFrame(ticks));

    auto* runner = scene->CreateGameObject("Runner")->AddComponent<rt::RoutineRunner>();
    for (int i = 0; i < kRoutines; ++i) runner->StartRoutine(YieldEveryFrame(ticks));

    for (int i = 0; i < kTweens; ++i) {
        rt::Transform* moved = scene->CreateGameObject("Moved")->transform();
        // The huge duration keeps the tweens running through the whole measurement; one that
        // finished would leave later frames with less work to time.
        rt::TweenPosition(moved, rt::Vector3(100.0f, 0.0f, static_cast<float>(i)), 1e6f);
    }
    for (int i = 0; i < kWarmFrames; ++i) engine.Frame(1.0 / 60.0);

    std::uint64_t before = Game::App::AllocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        engine.Frame(1.0 / 60.0);
        ++frames;
    }
    std::uint64_t allocations = Game::App::AllocationCount() - before;
    benchmark::DoNotOptimize(ticks);
    // -1 marks a build that does not count, so it can't be mistaken for a true 0.
    state.counters["allocs_per_frame"] = Game::App::AllocationCountingEnabled()
                                             ? static_cast<double>(allocations) / static_cast<double>(frames)
                                             : -1.0;
}
BENCHMARK(BM_TasksRoutinesAndTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
