#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/math.h"

namespace rt {

// A triangle mesh as plain arrays, for whichever renderer uploads it. One entry per vertex in
// positions, normals and uvs; indices take three per triangle. Front faces: for a triangle (a, b, c),
// cross(b - a, c - a) points along its vertices' normals (clockwise seen from the front in the game's
// left-handed frame).
struct MeshData {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices;

    int vertexCount() const { return static_cast<int>(positions.size()); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    // Empties the arrays and keeps their storage, so rebuilding a mesh of the same size allocates nothing.
    void Clear() {
        positions.clear();
        normals.clear();
        uvs.clear();
        indices.clear();
    }
};

}  // namespace rt
