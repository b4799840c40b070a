// Per-frame cost of the core's hot loops, with heap allocations counted per frame:
//  - firing and dispatching 1,000 game events per frame through the event manager;
//  - the system registry's walk over 20 systems;
//  - the engine's component phases over a level-sized scene where few components have per-frame work.
// All must allocate nothing once the pools are warm.

#include <benchmark/benchmark.h>

#include <chrono>
#include <utility>
#include <vector>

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

// Warms the world's frames, then times one frame per iteration and reports its allocations.
void WarmThenTimeFrames(benchmark::State& state, bench::FrameBenchWorld& world) {
    for (int i = 0; i < kWarmFrames; ++i) world.Frame();
    const std::uint64_t before = Game::App::AllocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        world.Frame();
        ++frames;
    }
    ReportAllocations(state, Game::App::AllocationCount() - before, static_cast<double>(frames));
}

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
    WarmThenTimeFrames(state, world);
}
BENCHMARK(BM_RegistryWalk20Systems)->Unit(benchmark::kNanosecond);

// Most of a level's components (colliders, renderers, markers, data holders) have no per-frame hook.
class IdleComponent : public rt::Component {};

class TickingComponent : public rt::Component {
public:
    float elapsed = 0;

protected:
    void FixedUpdate() override { elapsed += rt::Time::fixedDeltaTime(); }
    void Update() override { elapsed += rt::Time::deltaTime(); }
    void LateUpdate() override { elapsed -= rt::Time::deltaTime(); }
};

// A frame of the launch spine plus state.range(0) idle components and state.range(1) that implement
// FixedUpdate, Update and LateUpdate, one per object, the ticking ones spread evenly among the idle.
void BM_FrameOfMostlyIdleComponents(benchmark::State& state) {
    bench::FrameBenchWorld world;
    const auto idle = static_cast<int>(state.range(0));
    const auto ticking = static_cast<int>(state.range(1));
    rt::Scene* scene = world.engine->activeScene();
    std::vector<TickingComponent*> tickers;
    const int every = ticking > 0 ? (idle + ticking) / ticking : 0;
    for (int i = 0; i < idle + ticking; ++i) {
        rt::GameObject* object = scene->CreateGameObject("Object");
        if (every > 0 && i % every == 0 && static_cast<int>(tickers.size()) < ticking) {
            tickers.push_back(object->AddComponent<TickingComponent>());
        } else {
            object->AddComponent<IdleComponent>();
        }
    }
    WarmThenTimeFrames(state, world);
    float total = 0;
    for (const TickingComponent* t : tickers) total += t->elapsed;
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_FrameOfMostlyIdleComponents)
    ->ArgNames({"idle", "ticking"})
    ->Args({1000, 0})
    ->Args({1000, 20})
    ->Args({0, 20})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
