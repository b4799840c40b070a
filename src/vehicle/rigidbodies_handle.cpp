/*
 * Snapshots bodies into five parallel vectors and restores them from there. One index means the
 * same body in all five, so they must be cleared and filled together.
 */
#include "vehicle/rigidbodies_handle.h"

#include "platform/engine/transform.h"

namespace Game {

void RigidbodiesHandle::RecordRigidbodies(std::span<rt::Rigidbody* const> content) {
    rigidbodies.clear();
    originPositions.clear();
    originRotations.clear();
    originLocalScales.clear();
    originParents.clear();
    rigidbodies.assign(content.begin(), content.end());
    for (rt::Rigidbody* body : content) {
        // Entries must not be null, as each is dereferenced here.
        const rt::Transform* t = body->transform();
        originPositions.push_back(t->localPosition());
        originRotations.push_back(t->localRotation());
        originLocalScales.push_back(t->localScale());
        originParents.emplace_back(t->parent() != nullptr ? t->parent()->gameObject() : nullptr);
    }
}

void RigidbodiesHandle::ResetRigidbodies(const std::function<void(rt::Rigidbody&)>& resetCallback) {
    for (size_t i = 0; i < rigidbodies.size(); ++i) {
        rt::Rigidbody* body = rigidbodies[i].Get();
        if (body == nullptr || body->transform() == nullptr) continue;
        rt::Transform* t = body->transform();
        rt::GameObject* parent = originParents[i].Get();
        // The parent comes first because the local pose written next is relative to it. A parent
        // destroyed since recording also gives null: the body becomes a root.
        t->SetParent(parent != nullptr ? parent->transform() : nullptr, false);
        t->SetLocalPosition(originPositions[i]);
        t->SetLocalRotation(originRotations[i]);
        t->SetLocalScale(originLocalScales[i]);
        body->SetVelocity(rt::Vec3::zero);
        body->SetAngularVelocity(rt::Vec3::zero);
        body->Sleep();
        // Runs inside the loop over these vectors, so the callback must not record a new set on
        // this handle.
        if (resetCallback) resetCallback(*body);
    }
}

}  // namespace Game
