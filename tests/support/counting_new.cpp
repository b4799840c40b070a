/*
 * Replaces the global operator new and delete so that every allocation through them raises one
 * process-wide counter, which tests read before and after the code they measure. In address
 * sanitizer builds the replacements are left out and the counter stays at 0.
 */
#include "support/counting_new.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {
// Relaxed order is enough: the counter is only a number, and no other data is published through
// it.
std::atomic<std::uint64_t> allocations{0};
}

std::uint64_t test::AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

bool test::AllocationCountSeesNew() {
    // Gives false in builds without the replacements, as nothing then raises the counter.
    const std::uint64_t before = AllocationCount();
    // Through a volatile pointer, so the pair cannot be optimised away.
    int* volatile probe = new int(1);
    delete probe;
    return AllocationCount() > before;
}

#if !defined(__SANITIZE_ADDRESS__)
// These replacements pair malloc with free; seeing the replaced delete inlined beside library news,
// GCC would take them for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc may answer a size of 0 with null, which would be mistaken for running out of memory,
    // so at least one byte is requested.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Forwards without counting, so an array counts once.
    return operator new(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = static_cast<std::size_t>(alignment);
    // Rounds the size up to a multiple of the alignment, as aligned_alloc expects: 20 bytes at
    // alignment 16 become (20 + 15) / 16 * 16 = 32.
    if (void* p = std::aligned_alloc(align, (size + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return operator new(size, alignment);
}
// Memory from malloc and from aligned_alloc is released by free alike, so all the delete forms do
// the same.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
#endif
