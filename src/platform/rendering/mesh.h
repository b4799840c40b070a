#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/physics/bounds.h"
#include "platform/splines/mesh_data.h"

namespace rt {

unsigned NextMeshVersion();

// A triangle mesh on the CPU side, shared by the renderers that draw it (std::shared_ptr<Mesh>). The
// backend uploads it again whenever version() changes; every setter and recalculation gives it a new
// one, never used by another mesh.
// One sub-mesh, one UV channel. Tangents are (x, y, z, handedness).
class Mesh {
public:
    Mesh() = default;
    explicit Mesh(MeshData data, std::string name = {});

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const MeshData& data() const { return data_; }
    const std::vector<Vector3>& vertices() const { return data_.positions; }
    const std::vector<Vector3>& normals() const { return data_.normals; }
    const std::vector<Vector2>& uv() const { return data_.uvs; }
    const std::vector<std::uint32_t>& triangles() const { return data_.indices; }
    const std::vector<Vector4>& tangents() const { return tangents_; }

    // Setting vertices keeps the other arrays only if their sizes still match; callers set vertices
    // first, then triangles and UVs. Indexes out of range throw std::invalid_argument.
    void SetVertices(std::vector<Vector3> vertices);
    void SetTriangles(std::vector<std::uint32_t> triangles);
    void SetUVs(std::vector<Vector2> uvs);
    void SetData(MeshData data);
    // Copies into the existing arrays, so refreshing from a generator of no more vertices than
    // before allocates nothing. Keeps no tangents.
    void CopyData(const MeshData& data);

    // Local-space box around the vertices (empty mesh: zero box at the origin).
    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    // Smooth normals: the area-weighted average of the faces around each vertex.
    void RecalculateNormals();
    // From the UVs; a mesh without UVs gets (1, 0, 0, 1).
    void RecalculateTangents();

    unsigned version() const { return version_; }

private:
    std::string name_;
    MeshData data_;
    std::vector<Vector4> tangents_;
    Bounds bounds_;
    unsigned version_ = NextMeshVersion();
};

}  // namespace rt
