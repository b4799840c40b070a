#pragma once

#include <cstdint>

namespace test {

// Heap allocations through operator new so far, for executables that link counting_new.cpp (which
// replaces the global operator new and delete). Only one such executable per check: a replaced
// allocator would count for every test of the main binary.
std::uint64_t AllocationCount();

// Whether a fresh operator new is seen by the count, so a check of "no allocation" cannot pass
// because nothing is counted.
bool AllocationCountSeesNew();

// False in sanitizer builds, where the sanitizer owns the allocator and nothing is counted.
constexpr bool kCountingAllocations =
#if defined(__SANITIZE_ADDRESS__)
    false;
#else
    true;
#endif

}  // namespace test
