#pragma once

#include <compare>
#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
#include "platform/physics/collision.h"

class btCollisionObject;
class btDispatcher;
class btPersistentManifold;

namespace rt {

class Engine;

// Contact-started reports, read once per step from the world's contact manifolds (no global callbacks).
// A pair of bodies (or a body and a static collider) touches while Bullet holds contact points for it,
// that is while the shapes are within Bullet's contact threshold (about 2 cm) or overlap; it is reported
// in the first step it touches and again only after it has separated. Compound bodies count as one side.
// Reports are ordered by the two sides' creation order, so runs reproduce. Collect and Deliver reuse
// their buffers: no allocation once warm.
class ContactReporter {
public:
    // Reads the manifolds of the step just taken; pairs that started touching get one report per side.
    void Collect(btDispatcher& dispatcher);
    // Calls OnCollisionEnter on every active and enabled component of each receiving object. A handler's
    // exception is reported as an engine hook error and the delivery goes on.
    void Deliver(Engine& engine);
    // Forgets every pair (the world is going away).
    void Clear();

private:
    struct Side {
        Rigidbody* rigidbody = nullptr;  // null for a static collider
        Collider* collider = nullptr;    // the static collider, or null for a body
        std::uint64_t serial = 0;        // the component's creation serial: stable ordering
    };
    struct PairKey {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        auto operator<=>(const PairKey&) const = default;
    };
    struct Touch {
        PairKey key;
        const btPersistentManifold* manifold = nullptr;
    };
    struct Report {
        Side self;
        int firstPoint = 0;
        int pointCount = 0;
        Collision collision;  // contacts filled in at delivery, when points_ no longer grows
    };

    static Side SideOf(const btCollisionObject* object);
    // Reports for a pair that just started touching, from its manifolds [first, last).
    void AddReports(const Touch* first, const Touch* last);

    std::vector<Touch> touches_;
    std::vector<PairKey> touching_;     // pairs touching after this step, sorted
    std::vector<PairKey> wasTouching_;  // the same after the step before
    std::vector<Report> reports_;
    std::vector<ContactPoint> points_;
};

}  // namespace rt
