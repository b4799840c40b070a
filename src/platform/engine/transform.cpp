/*
 * Keeps local poses in a parent-child tree and derives world poses from them on demand. A pose
 * write stores local values, then MarkWorldDirty flags the subtree stale, bumps its versions and
 * tells listeners. Nothing is recomputed until a world value is read; localToWorldMatrix then
 * refreshes stale ancestors first and caches matrix and rotation together. World-space setters
 * convert through the parent before storing. SetParent also keeps the child lists, the scene's
 * roots and the object's active state in step.
 */
#include "platform/engine/transform.h"

#include <algorithm>
#include <glm/gtx/quaternion.hpp>
#include <stdexcept>

#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

namespace rt {

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A cycle would make the parent walks in root() and IsChildOf endless. IsChildOf also counts a
    // transform as its own child.
    if (parent == this || (parent != nullptr && parent->IsChildOf(this))) {
        throw std::invalid_argument("Transform::SetParent: a transform cannot become its own descendant");
    }
    bool wasActive = gameObject_->activeInHierarchy();
    // Taken while the old parent is still linked: lossyScale() walks parent_, and a stale matrix
    // would be rebuilt from the new parent.
    Vector3 worldPosition = position();
    Quaternion worldRotation = rotation();
    Vector3 worldScale = lossyScale();

    DetachFromParent();
    parent_ = parent;
    ++hierarchyVersion_;
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
        if (parent_->gameObject_->scene() != gameObject_->scene()) gameObject_->MoveToScene(parent_->gameObject_->scene());
    }
    // Reads scene_ after the possible MoveToScene above, so the roots updated are those of the
    // scene the object is in by then.
    gameObject_->scene_->OnRootsChanged(gameObject_, parent_ == nullptr);

    if (worldPositionStays) {
        if (parent_ == nullptr) {
            localPosition_ = worldPosition;
            localRotation_ = worldRotation;
            localScale_ = worldScale;
        } else {
            localPosition_ = parent_->InverseTransformPoint(worldPosition);
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * worldRotation);
            Vector3 parentScale = parent_->lossyScale();
            // World scale 6 under a parent scale of -2 gives 6 / 2 * -1 = -3. A zero parent scale
            // divides by the floor instead, and its sign of 0 makes the local scale 0.
            localScale_ = worldScale / glm::max(glm::abs(parentScale), Vector3(1e-6f)) * glm::sign(parentScale);
        }
    }
    // The world pose depends on the new parent even when the local pose is kept. Marking comes
    // before the activity change so that hooks run there read the new pose.
    MarkWorldDirty();
    gameObject_->OnHierarchyActivityChanged(wasActive);
}

void Transform::DetachFromParent() {
    if (parent_ == nullptr) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return t;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current != nullptr) {
        size_t slash = path.find('/');
        // For "a/b" the name is "a" and "b" remains; without a slash the whole path is the name
        // and the loop ends after it.
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first sibling with the name wins; a later one of the same name is not tried if the
        // rest of the path fails.
        for (Transform* child : current->children_) {
            if (child->gameObject_->name() == name) {
                next = child;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    // An empty path leaves current at this, which is answered as null.
    return const_cast<Transform*>(current == this ? nullptr : current);
}

int Transform::GetSiblingIndex() const {
    if (parent_ == nullptr) return gameObject_->scene()->RootIndex(gameObject_);
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == ancestor) return true;
    }
    return false;
}

void Transform::SetLocalPosition(const Vector3& value) {
    localPosition_ = value;
    MarkWorldDirty();
}

void Transform::SetLocalRotation(const Quaternion& value) {
    // Normalizing here keeps rounding errors from building up over repeated Rotate() calls.
    localRotation_ = glm::normalize(value);
    MarkWorldDirty();
}

void Transform::SetLocalScale(const Vector3& value) {
    localScale_ = value;
    MarkWorldDirty();
}

Vector3 Transform::localEulerAngles() const { return glm::degrees(glm::eulerAngles(localRotation_)); }

Vector3 Transform::eulerAngles() const { return glm::degrees(glm::eulerAngles(rotation())); }

// Descends even into children already stale, because their versions must still move and their
// listeners still be told on every write.
void Transform::MarkWorldDirty() {
    MarkOwnWorldStale();
    if (listeners_ != nullptr) NotifyListeners();
    for (Transform* child : children_) {
        // Most children are leaves nobody listens to (a car's body panels and wheels): marked here,
        // without a call each.
        if (child->children_.empty() && child->listeners_ == nullptr) {
            child->MarkOwnWorldStale();
        } else {
            child->MarkWorldDirty();
        }
    }
}

void Transform::AddListener(TransformListener& listener) {
    // A listener carries a single link, so it may be registered once, with one transform at a
    // time.
    listener.nextListener_ = listeners_;
    listeners_ = &listener;
}

void Transform::RemoveListener(TransformListener& listener) {
    // Walking the links themselves lets the head be removed like any other entry; an unregistered
    // listener changes nothing.
    for (TransformListener** link = &listeners_; *link != nullptr; link = &(*link)->nextListener_) {
        if (*link == &listener) {
            *link = listener.nextListener_;
            listener.nextListener_ = nullptr;
            return;
        }
    }
}

void Transform::NotifyListeners() {
    // The next link is read after the callback, so a listener must not remove itself from inside
    // it: that clears its link and ends the walk.
    for (TransformListener* l = listeners_; l != nullptr; l = l->nextListener_) l->OnTransformChanged();
}

Matrix4 Transform::localToParentMatrix() const {
    // Composed directly: the same values as multiplying the three matrices out, without two full
    // matrix products.
    Matrix4 local = glm::toMat4(localRotation_);
    // Scaling the rotation's columns applies the scale before the rotation.
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = Vector4(localPosition_, 1.0f);
    return local;
}

const Matrix4& Transform::localToWorldMatrix() const {
    // Marking covers whole subtrees, so a clear flag here means no ancestor has changed either and
    // the chain need not be walked.
    if (worldDirty_) {
        const Matrix4 local = localToParentMatrix();
        if (parent_ != nullptr) {
            worldMatrix_ = parent_->localToWorldMatrix() * local;
            // Composed from quaternions, not read out of the matrix, which also carries scale.
            worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
        } else {
            worldMatrix_ = local;
            worldRotation_ = localRotation_;
        }
        worldDirty_ = false;
    }
    return worldMatrix_;
}

const Matrix4& Transform::worldToLocalMatrix() const {
    const Matrix4& toWorld = localToWorldMatrix();
    // Has its own flag, so a transform whose inverse is not asked for does not pay for inverting.
    if (inverseDirty_) {
        inverseWorldMatrix_ = glm::inverse(toWorld);
        inverseDirty_ = false;
    }
    return inverseWorldMatrix_;
}

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }

void Transform::SetPosition(const Vector3& value) {
    // Under an unrotated parent at (10, 0, 0) with scale 2, world (14, 0, 0) is stored as local
    // (2, 0, 0).
    localPosition_ = parent_ == nullptr ? value : parent_->InverseTransformPoint(value);
    MarkWorldDirty();
}

Quaternion Transform::rotation() const {
    // Called for its side effect of refreshing worldRotation_.
    localToWorldMatrix();
    return worldRotation_;
}

void Transform::SetRotation(const Quaternion& value) {
    Quaternion world = glm::normalize(value);
    // World rotation is parent times local, so the parent's inverse goes on the left.
    localRotation_ = parent_ == nullptr ? world : glm::normalize(glm::inverse(parent_->rotation()) * world);
    MarkWorldDirty();
}

// As SetPosition then SetRotation, with one walk over the subtree (traffic moves its cars so every
// step).
void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    localPosition_ = parent_ == nullptr ? position : parent_->InverseTransformPoint(position);
    const Quaternion world = glm::normalize(rotation);
    localRotation_ = parent_ == nullptr ? world : glm::normalize(glm::inverse(parent_->rotation()) * world);
    MarkWorldDirty();
}

Vector3 Transform::lossyScale() const {
    // Not cached: each call walks up to the root.
    return parent_ == nullptr ? localScale_ : parent_->lossyScale() * localScale_;
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 direction = target - position();
    if (glm::length(direction) < 1e-6f) return;
    SetRotation(LookRotation(direction, worldUp));
}

Vector3 Transform::TransformPoint(const Vector3& localPoint) const {
    return Vector3(localToWorldMatrix() * Vector4(localPoint, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& worldPoint) const {
    return Vector3(worldToLocalMatrix() * Vector4(worldPoint, 1.0f));
}

Vector3 Transform::InverseTransformDirection(const Vector3& worldDirection) const {
    // Undoes rotation only, so length is kept whatever the scale.
    return glm::inverse(rotation()) * worldDirection;
}

Vector3 Transform::TransformVector(const Vector3& localVector) const {
    // A w of 0 leaves out the translation, while scale still applies, unlike in
    // TransformDirection.
    return Vector3(localToWorldMatrix() * Vector4(localVector, 0.0f));
}

Vector3 Transform::InverseTransformVector(const Vector3& worldVector) const {
    return Vector3(worldToLocalMatrix() * Vector4(worldVector, 0.0f));
}

}  // namespace rt
