#pragma once

#include <functional>
#include <span>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/physics/rigidbody.h"

namespace Game {

// Records a set of rigid bodies' local poses and parents, and later puts them back at rest. Bodies
// destroyed in between are skipped on restore. Main thread only.
class RigidbodiesHandle {
public:
    const std::vector<rt::WeakRef<rt::Rigidbody>>& Rigidbodies() const { return rigidbodies; }

    // Forgets the previous record and keeps `content` with each body's local position, rotation, scale
    // and parent as they are now.
    void RecordRigidbodies(std::span<rt::Rigidbody* const> content);
    // Puts every recorded body that still exists back under its recorded parent at its recorded local
    // pose, stops it, puts it to sleep and then hands it to `resetCallback` when one is given.
    void ResetRigidbodies(const std::function<void(rt::Rigidbody&)>& resetCallback = {});

private:
    std::vector<rt::WeakRef<rt::Rigidbody>> rigidbodies;
    std::vector<rt::Vector3> originPositions;
    std::vector<rt::Quaternion> originRotations;
    std::vector<rt::Vector3> originLocalScales;
    // The parents' objects (null for a root), so a destroyed parent is noticed.
    std::vector<rt::WeakRef<rt::GameObject>> originParents;
};

}  // namespace Game
