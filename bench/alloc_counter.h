#pragma once

#include <cstdint>

namespace bench {

// Heap allocations made by this process so far: operator new and malloc/calloc/realloc alike
// (Bullet allocates with malloc). Counting is off in sanitizer builds, which own the allocator.
std::uint64_t AllocationCount();
bool AllocationCountingEnabled();

}  // namespace bench
