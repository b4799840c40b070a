#pragma once

#include <span>
#include <vector>

#include "platform/engine/math.h"
#include "platform/physics/physics_queries.h"
#include "platform/physics/raycast_hit.h"

namespace rt {

// One ray of a batch. A command left at zero (no direction or no distance) never hits.
struct RaycastCommand {
    Vector3 from{0, 0, 0};
    Vector3 direction{0, 0, 0};  // any length
    float distance = 0;          // m
    int layerMask = kAllLayers;
};

// A fixed set of rays cast together, first hit only (the wheels cast theirs every physics step). The
// command and hit buffers are made once, at construction; Run() allocates nothing. Hit i answers command
// i: a miss leaves it empty (distance 0, no collider).
class Physics::RaycastBatch {
public:
    explicit RaycastBatch(int size);

    int size() const { return static_cast<int>(commands_.size()); }
    std::span<RaycastCommand> commands() { return commands_; }
    std::span<const RaycastHit> hits() const { return hits_; }
    RaycastCommand& command(int index) { return commands_.at(static_cast<size_t>(index)); }
    const RaycastHit& hit(int index) const { return hits_.at(static_cast<size_t>(index)); }

    // Casts every command against the world as it stands now, on the calling thread, and waits for none.
    void Run();

private:
    std::vector<RaycastCommand> commands_;
    std::vector<RaycastHit> hits_;
};

}  // namespace rt
