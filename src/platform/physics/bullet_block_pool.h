#pragma once

#include <cstddef>

namespace rt {

// Every allocation Bullet makes goes through this pool (installed before main, so no block of
// Bullet's predates it). Blocks of up to kLargestPooledBlock bytes are kept on free lists by size
// when Bullet lets them go and handed out again, so a body taken out of the world and put back (a
// pooled car shown again, the bus turning kinematic at a stop) allocates nothing once as many blocks
// have lived at once before; larger blocks go straight to the heap. What is kept is bounded by the
// most Bullet ever held at once. Main thread only, as Bullet is here. Sanitizer builds leave Bullet
// on the heap so use-after-free in Bullet's blocks stays visible.
class BulletBlockPool {
public:
    static constexpr std::size_t kLargestPooledBlock = 512;

    // Whether Bullet's allocations go through the pool (false in sanitizer builds).
    static bool Installed();
    // Blocks kept on the free lists now, all sizes.
    static std::size_t FreeBlocks();
};

}  // namespace rt
