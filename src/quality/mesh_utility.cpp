/*
 * Builds a flat grid mesh centred on the origin at a given height. Vertices are laid row by row, x
 * running fastest and z growing with each row. Every vertex beyond the first row and column
 * completes a cell with three earlier neighbours, so triangles are added in the same pass.
 */
#include "quality/mesh_utility.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Game::Utility {

std::shared_ptr<rt::Mesh> MeshUtility::CreateQuad(const rt::Vector2& gridSize, float vertexSpace,
                                                  float defaultHeight) {
    // Written as a negation so that NaN is refused too.
    if (!(vertexSpace > 0)) throw std::invalid_argument("vertexSpace must be positive");
    // At least one cell per axis, so a grid smaller than one spacing still covers its extent.
    const int nx = std::max(1, static_cast<int>(std::floor(gridSize.x / vertexSpace)));
    const int nz = std::max(1, static_cast<int>(std::floor(gridSize.y / vertexSpace)));
    // The cells are stretched to fill the extent exactly: width 10 with spacing 3 gives 3 cells of
    // about 3.33, and width 2 gives 1 cell of 2.
    const float dx = gridSize.x / static_cast<float>(nx);
    const float dz = gridSize.y / static_cast<float>(nz);
    const rt::Vector3 origin{-gridSize.x / 2, defaultHeight, -gridSize.y / 2};

    std::vector<rt::Vector3> vertices;
    std::vector<rt::Vector2> uvs;
    std::vector<std::uint32_t> triangles;
    const auto vertexCount = static_cast<std::size_t>((nx + 1) * (nz + 1));
    vertices.reserve(vertexCount);
    uvs.reserve(vertexCount);
    triangles.reserve(static_cast<std::size_t>(nx * nz * 6));

    for (int i = 0; i <= nz; ++i) {
        for (int j = 0; j <= nx; ++j) {
            vertices.push_back(dx * (rt::Vec3::right * static_cast<float>(j)) +
                               dz * (rt::Vec3::forward * static_cast<float>(i)) + origin);
            uvs.emplace_back(static_cast<float>(j) / static_cast<float>(nx),
                             static_cast<float>(i) / static_cast<float>(nz));
            if (i > 0 && j > 0) {
                // The cell between rows i-1, i and columns j-1, j; s counts the vertices so far.
                const int s = static_cast<int>(vertices.size());
                // With nx = 2, the first cell closes at s = 5 and gets corners 0, 3, 4 and 1:
                // vertices 0 and 1 lie in the first row, 3 and 4 in the second.
                AddQuad(s - nx - 3, s - 2, s - 1, s - nx - 2, &triangles);
            }
        }
    }

    auto mesh = std::make_shared<rt::Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    mesh->SetUVs(std::move(uvs));
    mesh->RecalculateBounds();
    // Normals need the triangles, and tangents need normals and UVs, so this order matters.
    mesh->RecalculateNormals();
    mesh->RecalculateTangents();
    return mesh;
}

void MeshUtility::AddQuad(int leftBottom, int leftTop, int rightTop, int rightBottom,
                          std::vector<std::uint32_t>* triangles) {
    // A negative index would turn into a huge one in the unsigned casts below, so the whole quad
    // is skipped.
    if (triangles == nullptr || leftBottom < 0 || leftTop < 0 || rightTop < 0 || rightBottom < 0) return;
    const auto lb = static_cast<std::uint32_t>(leftBottom);
    const auto lt = static_cast<std::uint32_t>(leftTop);
    const auto rtop = static_cast<std::uint32_t>(rightTop);
    const auto rb = static_cast<std::uint32_t>(rightBottom);
    // Both triangles share the edge lt–rb and wind the same way, so their normals face the same
    // side.
    triangles->insert(triangles->end(), {lb, lt, rb, lt, rtop, rb});
}

}  // namespace Game::Utility
