// Replaces the malloc family and operator new to count every heap allocation (see alloc_counter.h).
#include "app/alloc_counter.h"

#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime brings its own malloc family, and definitions here would clash with it. At
// 0 the rest of the file compiles to nothing.
#define BUSGAME_COUNT_ALLOCATIONS 0
#else
#define BUSGAME_COUNT_ALLOCATIONS 1
#endif

#if BUSGAME_COUNT_ALLOCATIONS

using Game::App::allocationCount;

// glibc's own entry points: the interposed malloc family forwards to them.
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* pointer, size_t size);
extern "C" void __libc_free(void* pointer);
extern "C" void* __libc_memalign(size_t alignment, size_t size);

// Relaxed order is enough because the count is a bare total that publishes no other data. It is
// raised before the call, so a failed request counts too.
extern "C" void* malloc(size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
extern "C" void* calloc(size_t count, size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
// One per call, even when the block is resized in place.
extern "C" void* realloc(void* pointer, size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}
// Leaves the count alone: it is a running total, not the number of live blocks.
extern "C" void free(void* pointer) { __libc_free(pointer); }

// operator new goes through malloc above, so each allocation is counted once.
void* operator new(size_t size) {
    // malloc(0) may return null, which would read as out of memory here, so a zero size asks for
    // one byte.
    if (void* p = malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* pointer) noexcept { free(pointer); }
void operator delete[](void* pointer) noexcept { free(pointer); }
void operator delete(void* pointer, size_t) noexcept { free(pointer); }
void operator delete[](void* pointer, size_t) noexcept { free(pointer); }
void* operator new(size_t size, std::align_val_t alignment) {
    // This path goes straight to glibc and skips the malloc above, so it has to count itself.
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = __libc_memalign(static_cast<size_t>(alignment), size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size, std::align_val_t alignment) { return operator new(size, alignment); }
// glibc's free takes memalign blocks as well, so the aligned forms need no release path of their
// own.
void operator delete(void* pointer, std::align_val_t) noexcept { free(pointer); }
void operator delete[](void* pointer, std::align_val_t) noexcept { free(pointer); }
void operator delete(void* pointer, size_t, std::align_val_t) noexcept { free(pointer); }
void operator delete[](void* pointer, size_t, std::align_val_t) noexcept { free(pointer); }

#endif
