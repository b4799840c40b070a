#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/math.h"
#include "platform/rendering/mesh.h"

namespace Game::Utility {

// Builders of flat procedural meshes. Main thread only (they allocate meshes the renderers share).
class MeshUtility {
public:
    // A flat grid in the x-z plane, centred on the origin at height `defaultHeight` (m): gridSize.x
    // by gridSize.y metres (x by z), cells as close to `vertexSpace` metres as a whole number of them
    // allows (the count is rounded down). Vertices go row by row from -z to +z, each row from -x to
    // +x; UVs run 0..1 across the grid; triangles face up. An extent shorter than `vertexSpace` gets
    // one cell; a non-positive `vertexSpace` throws std::invalid_argument.
    static std::shared_ptr<rt::Mesh> CreateQuad(const rt::Vector2& gridSize, float vertexSpace,
                                                float defaultHeight);

    // Appends the quad's two triangles (leftBottom, leftTop, rightBottom) and (leftTop, rightTop,
    // rightBottom). Nothing for a null list or a negative index.
    static void AddQuad(int leftBottom, int leftTop, int rightTop, int rightBottom,
                        std::vector<std::uint32_t>* triangles);
};

}  // namespace Game::Utility
