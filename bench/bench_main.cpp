/*
 * Runs the registered benchmarks, but first makes one known heap allocation and stops with exit
 * code 1 if the counter did not move. An unrecognised argument ends the run with the same code.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "app/alloc_counter.h"

int main(int argc, char** argv) {
    // The allocation figures are only worth printing if the counter sees allocations at all.
    if (Game::App::AllocationCountingEnabled()) {
        std::uint64_t before = Game::App::AllocationCount();
        auto probe = std::make_unique<int>(1);
        // Without this the compiler may drop the unused allocation, and the check below would fail
        // for no reason.
        benchmark::DoNotOptimize(probe.get());
        if (Game::App::AllocationCount() == before) {
            std::fprintf(stderr, "busgame_bench: the allocation counter saw no allocation; figures would lie\n");
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
