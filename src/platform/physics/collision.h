#pragma once

#include <span>

#include "platform/engine/math.h"

namespace rt {

class Collider;
class GameObject;
class Rigidbody;

// One point of a contact, seen from the object that receives the report.
struct ContactPoint {
    Vector3 point{0, 0, 0};   // world position, midway between the two surfaces
    Vector3 normal{0, 0, 0};  // unit; points from the other collider towards this one
    float separation = 0;     // metres; negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// A contact that started in the last physics step, as handed to Component::OnCollisionEnter. It
// describes the other side: its collider (that of the first contact point), its body (null for a static
// collider) and the collider's object. The contact points live in the physics world's buffers and are
// valid only during the call; copy what must be kept.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    // The other side's velocity minus this side's, at the first contact point, as they were just before
    // the step that brought them together (m/s).
    Vector3 relativeVelocity{0, 0, 0};
    std::span<const ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
};

}  // namespace rt
