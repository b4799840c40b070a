/*
 * Turns Bullet's contact manifolds into OnCollisionEnter calls for pairs that have just begun to
 * touch. Collect groups a step's manifolds by pair, compares the pairs with those of the previous
 * Collect and stores two reports for a new pair; Deliver then calls the handlers. Deliver has to
 * come before the next Collect, which drops whatever reports are left. Reports refer to their
 * points by index until delivery, because points_ can move in memory while it grows.
 */
#include "platform/physics/contact_reporter.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/engine/engine_loop.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_name.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace rt {

using bullet::FromBt;

ContactReporter::Side ContactReporter::SideOf(const btCollisionObject* object) {
    Side side;
    if (Rigidbody* body = PhysicsWorld::BodyOf(object)) {
        side.rigidbody = body;
        side.serial = body->serial();
    } else if (Collider* collider = PhysicsWorld::StaticColliderOf(object)) {
        side.collider = collider;
        side.serial = collider->serial();
    }
    return side;
}

void ContactReporter::Collect(btDispatcher& dispatcher) {
    touches_.clear();
    touching_.clear();
    reports_.clear();
    points_.clear();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        // Bullet keeps a manifold while two objects' boxes overlap, even with no contact points,
        // so an empty one does not count as touching.
        if (manifold->getNumContacts() == 0) continue;
        Side a = SideOf(manifold->getBody0());
        Side b = SideOf(manifold->getBody1());
        // An object that is neither a body nor a static collider has nobody to report to.
        if ((a.rigidbody == nullptr && a.collider == nullptr) ||
            (b.rigidbody == nullptr && b.collider == nullptr)) {
            continue;
        }
        // Ordering the serials gives one key per pair whichever way round Bullet holds the
        // objects: serials 7 and 3 give low 3, high 7.
        PairKey key{std::min(a.serial, b.serial), std::max(a.serial, b.serial)};
        touches_.push_back(Touch{key, manifold});
    }
    // A compound body has a manifold per child shape: group them by pair.
    std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
    // After the sort a pair's manifolds are neighbours, so [begin, end) covers one pair: keys A,
    // A, B give the ranges 0 to 2 and 2 to 3.
    for (size_t begin = 0; begin < touches_.size();) {
        size_t end = begin + 1;
        while (end < touches_.size() && touches_[end].key == touches_[begin].key) ++end;
        const PairKey& key = touches_[begin].key;
        touching_.push_back(key);
        // The binary search needs wasTouching_ sorted. It is, since its keys were appended in
        // sorted order by the Collect before.
        if (!std::binary_search(wasTouching_.begin(), wasTouching_.end(), key)) {
            AddReports(touches_.data() + begin, touches_.data() + end);
        }
        begin = end;
    }
    // This step's pairs become the reference for the next one. The older list ends up in
    // touching_, where the next Collect clears it and reuses its storage.
    std::swap(touching_, wasTouching_);
}

void ContactReporter::AddReports(const Touch* first, const Touch* last) {
    const btPersistentManifold* sample = first->manifold;
    Side s0 = SideOf(sample->getBody0());
    Side s1 = SideOf(sample->getBody1());
    const Side& low = s0.serial == first->key.low ? s0 : s1;
    const Side& high = s0.serial == first->key.low ? s1 : s0;

    // The low side's points first, then the same points as the high side sees them.
    int lowStart = static_cast<int>(points_.size());
    for (const Touch* touch = first; touch != last; ++touch) {
        const btPersistentManifold* m = touch->manifold;
        // Looked up for each manifold, since manifolds of the same pair may hold the two objects
        // in opposite order.
        bool lowIsBody0 = SideOf(m->getBody0()).serial == low.serial;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            ContactPoint cp;
            cp.point = (FromBt(p.getPositionWorldOnA()) + FromBt(p.getPositionWorldOnB())) * 0.5f;
            // Bullet's normal points from body 1 towards body 0.
            Vector3 towardsBody0 = FromBt(p.m_normalWorldOnB);
            Collider* c0 = PhysicsWorld::ColliderOf(m->getBody0(), p.m_index0);
            Collider* c1 = PhysicsWorld::ColliderOf(m->getBody1(), p.m_index1);
            cp.normal = lowIsBody0 ? towardsBody0 : -towardsBody0;
            cp.separation = p.getDistance();
            cp.thisCollider = lowIsBody0 ? c0 : c1;
            cp.otherCollider = lowIsBody0 ? c1 : c0;
            points_.push_back(cp);
        }
    }
    int count = static_cast<int>(points_.size()) - lowStart;
    // The high side's copies follow the low side's points. Separation and position are the same
    // from both sides, so only the normal and the colliders change.
    for (int k = 0; k < count; ++k) {
        // Taken by value: push_back may reallocate points_, which would invalidate a reference to
        // the source element.
        ContactPoint mirrored = points_[static_cast<size_t>(lowStart + k)];
        mirrored.normal = -mirrored.normal;
        std::swap(mirrored.thisCollider, mirrored.otherCollider);
        points_.push_back(mirrored);
    }

    // This reference stays valid because nothing below adds to points_. A new pair has at least
    // one point, as Collect skipped empty manifolds.
    const Vector3& at = points_[static_cast<size_t>(lowStart)].point;
    auto velocityAt = [&at](const Side& side) {
        return side.rigidbody != nullptr ? PhysicsWorld::PointVelocityBeforeStep(*side.rigidbody, at)
                                         : Vector3(0);
    };
    auto addReport = [&](const Side& self, const Side& other, int start) {
        Report report;
        report.self = self;
        report.firstPoint = start;
        report.pointCount = count;
        const ContactPoint& firstPoint = points_[static_cast<size_t>(start)];
        report.collision.collider = firstPoint.otherCollider;
        report.collision.rigidbody = other.rigidbody;
        report.collision.gameObject =
            firstPoint.otherCollider != nullptr ? firstPoint.otherCollider->gameObject() : nullptr;
        report.collision.relativeVelocity = velocityAt(other) - velocityAt(self);
        reports_.push_back(report);
    };
    // With lowStart 4 and three points, the low side gets points 4 to 6 and the high side 7 to 9.
    addReport(low, high, lowStart);
    addReport(high, low, lowStart + count);
}

void ContactReporter::Deliver(Engine& engine) {
    for (Report& report : reports_) {
        // Spans are made only now, when Collect has finished adding points and the buffer stays
        // where it is.
        report.collision.contacts = std::span<const ContactPoint>(points_.data() + report.firstPoint,
                                                                  static_cast<size_t>(report.pointCount));
        GameObject* target = report.self.rigidbody != nullptr ? report.self.rigidbody->gameObject()
                                                              : report.self.collider->gameObject();
        // Components a handler adds now wait for the next contact.
        size_t count = target->components().size();
        // The live size is checked as well, because a handler may shorten the list during the
        // loop.
        for (size_t i = 0; i < count && i < target->components().size(); ++i) {
            Component* component = target->components()[i].get();
            if (!component->isActiveAndEnabled()) continue;
            try {
                component->OnCollisionEnter(report.collision);
            } catch (const std::exception& e) {
                engine.ReportHookError(TypeName(typeid(*component)) + ".OnCollisionEnter", e.what());
            }
        }
    }
    reports_.clear();
}

// With wasTouching_ emptied, a pair that still touches at the next Collect is reported as new.
void ContactReporter::Clear() {
    touches_.clear();
    touching_.clear();
    wasTouching_.clear();
    reports_.clear();
    points_.clear();
}

}  // namespace rt
