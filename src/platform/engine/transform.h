#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace rt {

class GameObject;

// Told when a transform's world pose may have changed (a write to it or an ancestor, a re-parenting) or
// its object's layer was set. Called from inside that write: a listener takes note and reads nothing.
// A listener stays registered until it removes itself, so it must do so before it is destroyed.
class TransformListener {
public:
    virtual void OnTransformChanged() = 0;

protected:
    TransformListener() = default;
    ~TransformListener() = default;

private:
    friend class Transform;
    TransformListener* nextListener_ = nullptr;
};

// Position, rotation and scale of a game object, relative to its parent. World values are derived
// from the parent chain and cached; writing any local value marks this transform and its
// descendants stale.
class Transform {
public:
    explicit Transform(GameObject* owner) : gameObject_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return gameObject_; }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Re-parents this transform. With `worldPositionStays` the world pose is kept, else the local one.
    // A null parent makes it a root of its scene; a parent in another scene moves the subtree there.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    // The direct child with this name, or a path of names separated by '/'; null when absent.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    bool IsChildOf(const Transform* ancestor) const;

    // Local pose.
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& value);
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& value);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Euler(degrees)); }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& value);

    // World pose.
    Vector3 position() const;
    void SetPosition(const Vector3& value);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& value);
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Euler(degrees)); }
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    // Product of the scales up the chain (exact only without rotated non-uniform scale).
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vec3::forward; }
    Vector3 right() const { return rotation() * Vec3::right; }
    Vector3 up() const { return rotation() * Vec3::up; }

    // Turns so that forward points at the target, with up as close as possible to `worldUp`.
    void LookAt(const Vector3& target, const Vector3& worldUp = Vec3::up);
    void LookAt(const Transform& target, const Vector3& worldUp = Vec3::up) { LookAt(target.position(), worldUp); }
    void Translate(const Vector3& worldOffset) { SetPosition(position() + worldOffset); }
    void Rotate(const Vector3& localEulerDegrees) { SetLocalRotation(localRotation_ * Euler(localEulerDegrees)); }

    // Translation * rotation * scale of the local pose: this transform's space in its parent's.
    Matrix4 localToParentMatrix() const;
    const Matrix4& localToWorldMatrix() const;
    // The inverse of localToWorldMatrix, cached alike: a child written in world space (traffic, every
    // physics step) inverts its parent's matrix once, not on every write.
    const Matrix4& worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& localPoint) const;
    Vector3 InverseTransformPoint(const Vector3& worldPoint) const;
    Vector3 TransformDirection(const Vector3& localDirection) const { return rotation() * localDirection; }
    Vector3 InverseTransformDirection(const Vector3& worldDirection) const;
    Vector3 TransformVector(const Vector3& localVector) const;
    Vector3 InverseTransformVector(const Vector3& worldVector) const;

    // Bumped whenever the world pose of this transform may have changed (own or ancestor writes).
    // Lets followers (physics bodies, renderers) notice a change without a callback per write.
    unsigned worldVersion() const { return worldVersion_; }
    // Bumped whenever any transform gets a new parent: lets lookups up the hierarchy (a canvas's
    // root canvas) keep their answer until the shape of the tree changes.
    static unsigned HierarchyVersion() { return hierarchyVersion_; }

    // Listeners are told of every change (see TransformListener); with none a write costs one test.
    void AddListener(TransformListener& listener);
    void RemoveListener(TransformListener& listener);
    // Tells the listeners of a change that is not a write of this transform (its object's layer).
    void NotifyListeners();

private:
    friend class GameObject;
    friend class Engine;
    // Marks this transform and its descendants stale and tells their listeners.
    void MarkWorldDirty();
    void MarkOwnWorldStale() {
        worldDirty_ = true;
        inverseDirty_ = true;
        ++worldVersion_;
    }
    void DetachFromParent();

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    TransformListener* listeners_ = nullptr;

    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_ = IdentityRotation();
    Vector3 localScale_{1, 1, 1};

    mutable Matrix4 worldMatrix_{1.0f};
    mutable Quaternion worldRotation_ = IdentityRotation();
    mutable Matrix4 inverseWorldMatrix_{1.0f};
    mutable bool worldDirty_ = false;
    mutable bool inverseDirty_ = false;
    unsigned worldVersion_ = 0;
    inline static unsigned hierarchyVersion_ = 0;
};

}  // namespace rt
