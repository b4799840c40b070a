/*
 * Checks and stores a triangle mesh, then builds a Bullet shape from it: exact triangles for a
 * static collider, a convex hull on a body. SetMesh also works out the local box that bounds and
 * Volume use. Scale is multiplied into the vertices, while the centre offset is left out of the
 * shape, so CreateShape's result is not shifted by center().
 */
#include "platform/physics/mesh_collider.h"

#include <fmt/format.h>

#include <stdexcept>
#include <utility>

#include "platform/engine/transform.h"
#include "platform/physics/bullet_math.h"

namespace rt {

namespace {

// The triangle arrays Bullet reads from, owned together with the shape that reads them (the holder base
// is built first and destroyed last).
struct TriangleData {
    // Bullet's array keeps pointers into these two vectors, so they must not be resized or
    // replaced once the mesh is added.
    std::vector<btScalar> positions;
    std::vector<int> indices;
    btTriangleIndexVertexArray array;

    TriangleData(const std::vector<Vector3>& vertices, const Vector3& scale,
                 const std::vector<int>& triangles)
        : indices(triangles) {
        positions.reserve(vertices.size() * 3);
        for (const Vector3& v : vertices) {
            Vector3 s = v * scale;
            positions.insert(positions.end(), {s.x, s.y, s.z});
        }
        btIndexedMesh mesh;
        // Twelve indices make four triangles; the strides below are the bytes from one triangle or
        // vertex to the next.
        mesh.m_numTriangles = static_cast<int>(indices.size() / 3);
        mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
        mesh.m_triangleIndexStride = 3 * sizeof(int);
        mesh.m_numVertices = static_cast<int>(vertices.size());
        mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(positions.data());
        mesh.m_vertexStride = 3 * sizeof(btScalar);
        array.addIndexedMesh(mesh, PHY_INTEGER);
    }
};

class OwnedTriangleMeshShape : private TriangleData, public btBvhTriangleMeshShape {
public:
    OwnedTriangleMeshShape(const std::vector<Vector3>& vertices, const Vector3& scale,
                           const std::vector<int>& triangles)
        : TriangleData(vertices, scale, triangles), btBvhTriangleMeshShape(&array, true) {}
};

}  // namespace

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
    if (indices.size() % 3 != 0) {
        throw std::invalid_argument(
            fmt::format("MeshCollider needs three indices per triangle, got {0} indices", indices.size()));
    }
    // All indices are checked before anything is stored, so a call that throws leaves the former
    // mesh in place.
    for (int index : indices) {
        if (index < 0 || static_cast<size_t>(index) >= vertices.size()) {
            throw std::invalid_argument(
                fmt::format("MeshCollider index {0} is outside the {1} vertices", index, vertices.size()));
        }
    }
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    // Starting from the first vertex keeps the origin out of the box unless the mesh reaches it: x
    // from 1 to 3 gives centre 2 and extent 1. Without vertices the box is zero.
    Vector3 lo(0), hi(0);
    if (!vertices_.empty()) lo = hi = vertices_.front();
    for (const Vector3& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    localCenter_ = (lo + hi) * 0.5f;
    localExtents_ = (hi - lo) * 0.5f;
    MarkShapeDirty();
}

Bounds MeshCollider::bounds() const {
    return TransformBounds(transform()->localToWorldMatrix(), localCenter_ + center(), localExtents_);
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vector3& scale, bool onBody) const {
    if (indices_.empty()) return std::make_unique<btEmptyShape>();
    if (onBody) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the box update, which then runs once after the last point.
        for (const Vector3& v : vertices_) hull->addPoint(bullet::ToBt(v * scale), false);
        hull->recalcLocalAabb();
        return hull;
    }
    return std::make_unique<OwnedTriangleMeshShape>(vertices_, scale, indices_);
}

float MeshCollider::Volume(const Vector3& scale) const {
    // The local box's volume: only used to share a body's mass, where a rough figure does.
    Vector3 s = glm::abs(localExtents_ * scale) * 2.0f;
    // The absolute value keeps a mirrored scale from giving a negative volume: extents (1, 0.5, 2)
    // at scale (1, -2, 1) give 2 * 2 * 4 = 16. A flat mesh can give 0.
    return s.x * s.y * s.z;
}

}  // namespace rt
