/*
 * Keeps the arrays of a triangle mesh consistent with each other and stamps every change with a
 * fresh version. Data comes in through the setters, which check it against the current positions,
 * or through CopyData, which refills the existing arrays. Bounds follow the positions by
 * themselves, but normals and tangents are derived only on request. RecalculateTangents reads the
 * normals, so it goes after RecalculateNormals.
 */
#include "platform/rendering/mesh.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace rt {

// Versions are unique across all meshes, so a backend cache keyed on (address, version) never takes a
// new mesh at a freed mesh's address for the old one.
unsigned NextMeshVersion() {
    // The first call returns 1, which leaves 0 free to mean "no mesh", as
    // MeshRenderer::worldBounds() uses it.
    static unsigned next = 0;
    return ++next;
}

Mesh::Mesh(MeshData data, std::string name) : name_(std::move(name)) {
    SetData(std::move(data));
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    data_.positions = std::move(vertices);
    size_t n = data_.positions.size();
    // Only the count is compared: normals and tangents that are kept still describe the old shape
    // until they are recalculated.
    if (data_.normals.size() != n) data_.normals.clear();
    if (data_.uvs.size() != n) data_.uvs.clear();
    if (tangents_.size() != n) tangents_.clear();
    // Triangles may now point past the end; the caller sets them next.
    for (std::uint32_t index : data_.indices) {
        if (index >= n) {
            // One bad index drops the whole list: cutting 4 vertices to 3 under {0, 1, 2, 0, 2, 3}
            // leaves no triangles.
            data_.indices.clear();
            break;
        }
    }
    // This also takes the new version, so none is taken here.
    RecalculateBounds();
}

void Mesh::SetTriangles(std::vector<std::uint32_t> triangles) {
    if (triangles.size() % 3 != 0)
        throw std::invalid_argument(
            fmt::format("Mesh {0}: {1} indices is not a whole number of triangles", name_, triangles.size()));
    // Every index is checked before the move below, so a throw leaves the old triangles in place.
    for (std::uint32_t index : triangles) {
        if (index >= data_.positions.size())
            throw std::invalid_argument(
                fmt::format("Mesh {0}: triangle index {1} is out of range ({2} vertices)", name_, index,
                            data_.positions.size()));
    }
    data_.indices = std::move(triangles);
    version_ = NextMeshVersion();
}

void Mesh::SetUVs(std::vector<Vector2> uvs) {
    // An empty list is accepted and removes the UVs.
    if (!uvs.empty() && uvs.size() != data_.positions.size())
        throw std::invalid_argument(
            fmt::format("Mesh {0}: {1} UVs for {2} vertices", name_, uvs.size(), data_.positions.size()));
    data_.uvs = std::move(uvs);
    version_ = NextMeshVersion();
}

void Mesh::SetData(MeshData data) {
    // The other lists are set aside because SetTriangles and SetUVs check against data_.positions,
    // which must hold the new vertices by then.
    std::vector<std::uint32_t> indices = std::move(data.indices);
    std::vector<Vector3> normals = std::move(data.normals);
    std::vector<Vector2> uvs = std::move(data.uvs);
    data_.positions = std::move(data.positions);
    data_.normals.clear();
    data_.uvs.clear();
    data_.indices.clear();
    tangents_.clear();
    SetTriangles(std::move(indices));
    // Normals of another count are dropped quietly, while such UVs make SetUVs throw.
    if (normals.size() == data_.positions.size()) data_.normals = std::move(normals);
    SetUVs(std::move(uvs));
    RecalculateBounds();
}

void Mesh::CopyData(const MeshData& data) {
    size_t n = data.positions.size();
    // Checked before anything is assigned, so a bad index leaves the mesh as it was. Unlike in
    // SetData, UVs of a wrong count are dropped, not refused.
    for (std::uint32_t index : data.indices) {
        if (index >= n)
            throw std::invalid_argument(
                fmt::format("Mesh {0}: triangle index {1} is out of range ({2} vertices)", name_, index, n));
    }
    data_.positions = data.positions;
    data_.indices = data.indices;
    if (data.normals.size() == n) {
        data_.normals = data.normals;
    } else {
        data_.normals.clear();
    }
    if (data.uvs.size() == n) {
        data_.uvs = data.uvs;
    } else {
        data_.uvs.clear();
    }
    tangents_.clear();
    RecalculateBounds();
}

void Mesh::RecalculateBounds() {
    version_ = NextMeshVersion();
    if (data_.positions.empty()) {
        bounds_ = Bounds{};
        return;
    }
    // Starting from a real vertex keeps the origin out of the box: x values 2 and 6 give centre 4
    // and extent 2.
    Vector3 lo = data_.positions.front();
    Vector3 hi = lo;
    for (const Vector3& p : data_.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds_.center = (lo + hi) * 0.5f;
    bounds_.extents = (hi - lo) * 0.5f;
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3>& normals = data_.normals;
    normals.assign(data_.positions.size(), Vector3{0, 0, 0});
    const auto& p = data_.positions;
    const auto& idx = data_.indices;
    // Written as t + 2 < size because size - 2 would wrap around for an empty list.
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        // Front faces have cross(b - a, c - a) along their normal; its length is twice the area.
        Vector3 face = glm::cross(p[idx[t + 1]] - p[idx[t]], p[idx[t + 2]] - p[idx[t]]);
        for (int k = 0; k < 3; ++k) normals[idx[t + k]] += face;
    }
    for (Vector3& n : normals) {
        float length = glm::length(n);
        // Vertices that no triangle uses, or whose faces cancel out, have no direction to
        // normalise and get up.
        n = length > 1e-12f ? n / length : Vec3::up;
    }
    version_ = NextMeshVersion();
}

void Mesh::RecalculateTangents() {
    size_t n = data_.positions.size();
    // Vertices that get no usable direction below keep this value.
    tangents_.assign(n, Vector4{1, 0, 0, 1});
    version_ = NextMeshVersion();
    if (data_.uvs.size() != n) return;
    std::vector<Vector3> tan(n, Vector3{0, 0, 0});
    std::vector<Vector3> bitan(n, Vector3{0, 0, 0});
    const auto& p = data_.positions;
    const auto& uv = data_.uvs;
    const auto& idx = data_.indices;
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        std::uint32_t a = idx[t], b = idx[t + 1], c = idx[t + 2];
        Vector3 e1 = p[b] - p[a];
        Vector3 e2 = p[c] - p[a];
        Vector2 d1 = uv[b] - uv[a];
        Vector2 d2 = uv[c] - uv[a];
        // Twice the triangle's signed area in UV space; near zero the UVs give no direction. For
        // d1 = (2, 0) and d2 = (0, 1) it is 2, so sdir is e1 / 2 and tdir is e2.
        float det = d1.x * d2.y - d2.x * d1.y;
        if (std::abs(det) < 1e-12f) continue;
        float r = 1.0f / det;
        Vector3 sdir = (e1 * d2.y - e2 * d1.y) * r;
        Vector3 tdir = (e2 * d1.x - e1 * d2.x) * r;
        for (std::uint32_t v : {a, b, c}) {
            tan[v] += sdir;
            bitan[v] += tdir;
        }
    }
    bool haveNormals = data_.normals.size() == n;
    for (size_t v = 0; v < n; ++v) {
        Vector3 normal = haveNormals ? data_.normals[v] : Vec3::up;
        // Gram-Schmidt against the normal; the sign says whether the UVs are mirrored.
        Vector3 t = tan[v] - normal * glm::dot(normal, tan[v]);
        float length = glm::length(t);
        if (length < 1e-12f) continue;
        t /= length;
        float w = glm::dot(glm::cross(normal, t), bitan[v]) < 0.0f ? -1.0f : 1.0f;
        tangents_[v] = Vector4{t, w};
    }
}

}  // namespace rt
