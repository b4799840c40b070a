#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace Game::App {

// Heap allocations made by this process so far: operator new and malloc/calloc/realloc alike
// (Bullet allocates with malloc). Counted only in executables that link busgame_alloc_counter
// (busgame, busgame_bench), and not in sanitizer builds, which own the allocator; elsewhere the count
// stays 0 and AllocationCountingEnabled() is false.
inline std::atomic<std::uint64_t> allocationCount{0};

inline std::uint64_t AllocationCount() {
    return allocationCount.load(std::memory_order_relaxed);
}

// Whether a fresh allocation is seen by the count, so "no allocation" cannot pass because nothing is
// counted.
inline bool AllocationCountingEnabled() {
    const std::uint64_t before = AllocationCount();
    // Through a volatile pointer, so the pair cannot be optimised away.
    void* volatile probe = std::malloc(1);
    std::free(probe);
    return AllocationCount() != before;
}

}  // namespace Game::App
