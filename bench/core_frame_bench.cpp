// Per-frame cost of the core's two hot loops, with heap allocations counted per frame:
//  - firing and dispatching 1,000 game events per frame through the event manager;
//  - the system registry's walk over 20 systems.
// Both must allocate nothing once the pools are warm.

#include <benchmark/benchmark.h>

#include <chrono>
#include <utility>

#include "app/alloc_counter.h"
#include "core/events/on_coin_count_changed_event_args.h"
#include "core/game_system.h"
#include "frame_bench_world.h"

namespace {

constexpr int kEventsPerFrame = 1000;
constexpr int kWarmFrames = 5;

class CoinListener {
public:
    void OnCoinChanged(void* /*sender*/, rt::GameEventArgs& e) {
        total += static_cast<Game::OnCoinCountChangedEventArgs&>(e).Count();
    }
    long long total = 0;
};

void ReportAllocations(benchmark::State& state, std::uint64_t allocations, double frames) {
    state.counters["allocs_per_frame"] =
        Game::App::AllocationCountingEnabled() ? static_cast<double>(allocations) / frames : -1.0;
}

void BM_FireAndDispatchEvents(benchmark::State& state) {
    bench::FrameBenchWorld world;
    CoinListener first, second;
    const int id = Game::OnCoinCountChangedEventArgs::UniqueId();
    world.events->Subscribe(id, rt::EventHandler::Bind(&first, &CoinListener::OnCoinChanged));
    world.events->Subscribe(id, rt::EventHandler::Bind(&second, &CoinListener::OnCoinChanged));
    auto frame = [&] {
        for (int i = 0; i < kEventsPerFrame; ++i) {
            world.events->Fire(&world, Game::OnCoinCountChangedEventArgs::Create(i));
        }
        world.Frame();
    };
    for (int i = 0; i < kWarmFrames; ++i) frame();

    std::uint64_t before = Game::App::AllocationCount();
    auto start = std::chrono::steady_clock::now();
    std::int64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    std::uint64_t allocations = Game::App::AllocationCount() - before;
    benchmark::DoNotOptimize(first.total + second.total);
    ReportAllocations(state, allocations, static_cast<double>(frames));
    // Fire, queue, dispatch to two handlers and recycle, the frame's own cost spread over the events.
    state.counters["ns_per_event"] = elapsed.count() / static_cast<double>(frames * kEventsPerFrame);
}
BENCHMARK(BM_FireAndDispatchEvents)->Unit(benchmark::kMicrosecond);

// A system that does a little work per frame, as the game's systems do.
template <int N>
class CountingSystem : public Game::GameSystem<CountingSystem<N>> {
public:
    explicit CountingSystem(Game::SystemBase::CreateKey key) : Game::GameSystem<CountingSystem<N>>(key) {}
    void OnUpdate(float elapseSeconds, float) override { elapsed += elapseSeconds; }
    float elapsed = 0;
};

template <int... N>
void CreateSystems(std::integer_sequence<int, N...>) {
    (Game::SystemBase::Create<CountingSystem<N>>(), ...);
}

void BM_RegistryWalk20Systems(benchmark::State& state) {
    bench::FrameBenchWorld world;
    CreateSystems(std::make_integer_sequence<int, 20>{});
    for (int i = 0; i < kWarmFrames; ++i) world.Frame();

    std::uint64_t before = Game::App::AllocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        world.Frame();
        ++frames;
    }
    ReportAllocations(state, Game::App::AllocationCount() - before, static_cast<double>(frames));
}
BENCHMARK(BM_RegistryWalk20Systems)->Unit(benchmark::kNanosecond);

}  // namespace
