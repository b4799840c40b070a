#pragma once

#include <utility>
#include <vector>

#include "platform/physics/collider.h"

namespace rt {

// A triangle mesh: vertex positions in local space and three indices per triangle. Static geometry
// (roads, buildings) collides with the exact triangles. On a Rigidbody the mesh stands for its convex
// hull, as moving bodies cannot carry concave shapes. A mesh without triangles collides with nothing.
class MeshCollider : public Collider {
public:
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    // Throws std::invalid_argument when the index count is not a multiple of 3 or an index is out of range.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);

    Bounds bounds() const override;

    // Checked as SetMesh checks (std::invalid_argument).
    template <class V>
    void VisitFields(V& v) {
        Collider::VisitFields(v);
        std::vector<Vector3> vertices = vertices_;
        std::vector<int> indices = indices_;
        v.Field("vertices", vertices);
        v.Field("indices", indices);
        SetMesh(std::move(vertices), std::move(indices));
    }

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale, bool onBody) const override;
    float Volume(const Vector3& scale) const override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
    Vector3 localCenter_{0, 0, 0};  // of the vertices' local box
    Vector3 localExtents_{0, 0, 0};
};

}  // namespace rt
