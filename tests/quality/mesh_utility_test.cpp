/*
 * Checks the flat grid mesh that CreateQuad builds and the AddQuad helper that appends a quad's
 * indices. The tests fix the vertex order, the winding and the rounding of cell counts, because
 * index values and the upward normals depend on them.
 */
#include "quality/mesh_utility.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

using Game::Utility::MeshUtility;

TEST(MeshUtilityTest, TwoByTwoGridOfUnitCells) {
    // Two cells a side need three vertices a side, hence 9 vertices, and 2 * 2 cells of two
    // triangles make 24 indices. The grid is centred on the origin, so x and z run from -1 to 1.
    auto mesh = MeshUtility::CreateQuad({2, 2}, 1, 0);
    ASSERT_EQ(mesh->vertices().size(), 9u);
    EXPECT_EQ(mesh->vertices().front(), rt::Vector3(-1, 0, -1));
    EXPECT_EQ(mesh->vertices()[1], rt::Vector3(0, 0, -1));  // along x first
    EXPECT_EQ(mesh->vertices()[3], rt::Vector3(-1, 0, 0));  // then the next row in z
    EXPECT_EQ(mesh->vertices().back(), rt::Vector3(1, 0, 1));

    ASSERT_EQ(mesh->triangles().size(), 24u);
    const std::vector<std::uint32_t> firstQuad(mesh->triangles().begin(), mesh->triangles().begin() + 6);
    // A row holds three vertices, so vertex 3 lies one step in z from vertex 0. The quad's corners
    // 0, 3, 4, 1 are split into the triangles 0, 3, 1 and 3, 4, 1.
    EXPECT_EQ(firstQuad, (std::vector<std::uint32_t>{0, 3, 1, 3, 4, 1}));
    const std::vector<std::uint32_t> lastQuad(mesh->triangles().end() - 6, mesh->triangles().end());
    EXPECT_EQ(lastQuad, (std::vector<std::uint32_t>{4, 7, 5, 7, 8, 5}));

    ASSERT_EQ(mesh->uv().size(), 9u);
    EXPECT_EQ(mesh->uv()[0], rt::Vector2(0, 0));
    // Vertex 5 is column 2 of row 1, so its coordinates are 2 / 2 = 1 and 1 / 2 = 0.5.
    EXPECT_EQ(mesh->uv()[5], rt::Vector2(1, 0.5f));
    EXPECT_EQ(mesh->uv()[8], rt::Vector2(1, 1));

    // The winding makes the grid face up, and the bounds are flat.
    ASSERT_EQ(mesh->normals().size(), 9u);
    for (const rt::Vector3& n : mesh->normals()) {
        EXPECT_NEAR(n.y, 1, 1e-5f);
    }
    EXPECT_EQ(mesh->tangents().size(), 9u);
    EXPECT_NEAR(mesh->bounds().size().x, 2, 1e-5f);
    EXPECT_NEAR(mesh->bounds().size().y, 0, 1e-5f);
}

TEST(MeshUtilityTest, CellCountsRoundDownAndStretchToTheExtent) {
    struct Case {
        rt::Vector2 size;
        float space;
        int columns;  // cells along x
        int rows;     // cells along z
    };
    const Case cases[] = {
        {{2.5f, 1}, 1, 2, 1},  // 2.5 m holds two whole 1 m cells, each stretched to 1.25 m
        {{3, 6}, 2, 1, 3},
        {{0.5f, 0.5f}, 1, 1, 1},  // smaller than one spacing: one cell over the whole extent
    };
    for (const Case& c : cases) {
        auto mesh = MeshUtility::CreateQuad(c.size, c.space, 3);
        const auto expectedVertices = static_cast<std::size_t>((c.columns + 1) * (c.rows + 1));
        ASSERT_EQ(mesh->vertices().size(), expectedVertices) << c.size.x << "x" << c.size.y;
        EXPECT_EQ(mesh->triangles().size(), static_cast<std::size_t>(c.columns * c.rows * 6));
        EXPECT_NEAR(mesh->vertices()[1].x - mesh->vertices()[0].x, c.size.x / static_cast<float>(c.columns),
                    1e-5f);
        // The last vertex sits at half the extent, so stretching the cells leaves no uncovered
        // border: a size of 2.5 ends at 1.25.
        EXPECT_NEAR(mesh->vertices().back().x, c.size.x / 2, 1e-5f);
        EXPECT_NEAR(mesh->vertices().back().z, c.size.y / 2, 1e-5f);
        EXPECT_FLOAT_EQ(mesh->vertices().back().y, 3);
    }
    EXPECT_THROW(MeshUtility::CreateQuad({2, 2}, 0, 0), std::invalid_argument);
}

TEST(MeshUtilityTest, AddQuadIgnoresNegativeIndexesAndAMissingList) {
    // Starts with one entry to show that quads are appended and existing indices are kept.
    std::vector<std::uint32_t> triangles{9};
    // One negative corner drops the whole quad; neither of its triangles is added, even if the
    // other uses valid corners.
    MeshUtility::AddQuad(0, -1, 2, 3, &triangles);
    MeshUtility::AddQuad(0, 1, 2, -3, &triangles);
    EXPECT_EQ(triangles, (std::vector<std::uint32_t>{9}));
    MeshUtility::AddQuad(0, 1, 2, 3, nullptr);

    MeshUtility::AddQuad(10, 11, 12, 13, &triangles);
    // Corners a, b, c, d become the triangles a, b, d and b, c, d, the same split that the grid
    // uses.
    EXPECT_EQ(triangles, (std::vector<std::uint32_t>{9, 10, 11, 13, 11, 12, 13}));
}

}  // namespace
