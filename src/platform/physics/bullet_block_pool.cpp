#include "platform/physics/bullet_block_pool.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstdint>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define BUSRT_POOL_BULLET 0
#else
#define BUSRT_POOL_BULLET 1
#endif

namespace rt {

namespace {

#if BUSRT_POOL_BULLET

// Ahead of every block: its size class, so a free needs no size, and the link while it is free.
// 16 bytes keep what follows as aligned as malloc's own blocks.
struct Header {
    std::uint32_t sizeClass;
    std::uint32_t unused;
    Header* nextFree;
};
static_assert(sizeof(Header) == 16);

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = BulletBlockPool::kLargestPooledBlock / kGranule;
constexpr std::uint32_t kUnpooled = UINT32_MAX;

struct FreeLists {
    std::array<Header*, kClasses> heads{};
    std::size_t count = 0;
};
// Never destroyed: a Bullet object of static duration may be freed after every destructor ran.
FreeLists& Lists() {
    static FreeLists* lists = new FreeLists();
    return *lists;
}

void* Allocate(std::size_t size) {
    const std::size_t sizeClass = size == 0 ? 0 : (size - 1) / kGranule;
    if (sizeClass >= kClasses) {
        auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + size));
        if (header == nullptr) return nullptr;
        header->sizeClass = kUnpooled;
        return header + 1;
    }
    FreeLists& lists = Lists();
    Header* header = lists.heads[sizeClass];
    if (header != nullptr) {
        lists.heads[sizeClass] = header->nextFree;
        --lists.count;
        return header + 1;
    }
    header = static_cast<Header*>(std::malloc(sizeof(Header) + (sizeClass + 1) * kGranule));
    if (header == nullptr) return nullptr;
    header->sizeClass = static_cast<std::uint32_t>(sizeClass);
    return header + 1;
}

void Free(void* block) {
    if (block == nullptr) return;
    Header* header = static_cast<Header*>(block) - 1;
    if (header->sizeClass == kUnpooled) {
        std::free(header);
        return;
    }
    FreeLists& lists = Lists();
    header->nextFree = lists.heads[header->sizeClass];
    lists.heads[header->sizeClass] = header;
    ++lists.count;
}

// Before main: every block Bullet frees must have come from Allocate.
const bool installed = [] {
    btAlignedAllocSetCustom(Allocate, Free);
    return true;
}();

#else

const bool installed = false;

#endif

}  // namespace

bool BulletBlockPool::Installed() {
    return installed;
}

std::size_t BulletBlockPool::FreeBlocks() {
#if BUSRT_POOL_BULLET
    return Lists().count;
#else
    return 0;
#endif
}

}  // namespace rt
