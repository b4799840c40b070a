/*
 * Checks the mesh generators and the Mesh class by geometry instead of stored vertex lists. Closed
 * shapes go through a parameterised test that builds the mesh from a table entry, walks its
 * triangles to check winding and normals while counting directed edges, and then demands that the
 * edges pair up. Flat shapes have open borders and would fail that pairing, so they get a table of
 * their own with expected counts and an upward normal. The remaining tests cover rejected
 * arguments, normal averaging on a hand-built mesh, and what the setters do with arrays that no
 * longer fit together.
 */
#include "platform/rendering/mesh_primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>

namespace {

using rt::Mesh;
using rt::Vector2;
using rt::Vector3;
namespace MeshPrimitives = rt::MeshPrimitives;

// Positions rounded to 0.1 mm, so the copies of a corner that flat faces keep compare equal.
using PointKey = std::tuple<long, long, long>;
PointKey Key(const Vector3& p) {
    // Rounding matters here, not truncation: 0.49999 and 0.5 both become 5000, while a plain cast
    // would turn the first into 4999 and split one corner into two keys.
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// One row of the parameter table. The mesh is held as a function so that it is built inside the
// test body and not while the suite is being registered. GoogleTest finds PrintTo through the
// argument's type and prints the name in failure messages; the name also becomes the test's
// suffix, so it may hold letters, digits and underscores but no spaces.
struct ClosedShape {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    Vector3 size;  // expected bounds
    friend void PrintTo(const ClosedShape& shape, std::ostream* os) { *os << shape.name; }
};

class ClosedPrimitiveTest : public ::testing::TestWithParam<ClosedShape> {};

// A closed surface with one consistent winding uses every edge once in each direction; a hole, a
// flipped triangle or a T-junction leaves an edge without its opposite.
TEST_P(ClosedPrimitiveTest, IsClosedWithConsistentWindingAndOutwardNormals) {
    std::shared_ptr<Mesh> mesh = GetParam().make();
    const auto& p = mesh->vertices();
    const auto& n = mesh->normals();
    const auto& idx = mesh->triangles();
    // These size checks are ASSERTs because the loop below indexes the normals with vertex
    // indices; a shorter array would be read past its end.
    ASSERT_EQ(n.size(), p.size());
    ASSERT_EQ(mesh->uv().size(), p.size());
    ASSERT_EQ(mesh->tangents().size(), p.size());
    ASSERT_FALSE(idx.empty());
    ASSERT_EQ(idx.size() % 3, 0u);

    std::map<std::pair<PointKey, PointKey>, int> directedEdges;
    for (size_t t = 0; t < idx.size(); t += 3) {
        const Vector3 &a = p[idx[t]], &b = p[idx[t + 1]], &c = p[idx[t + 2]];
        // The length of this cross product is twice the triangle's area, and its direction follows
        // the winding. The ASSERT below also keeps normalize() from dividing by zero on a
        // collapsed triangle.
        Vector3 face = glm::cross(b - a, c - a);
        ASSERT_GT(glm::length(face), 1e-6f) << "degenerate triangle " << t / 3;
        Vector3 centroid = (a + b + c) / 3.0f;
        for (int k = 0; k < 3; ++k) {
            const Vector3& normal = n[idx[t + k]];
            EXPECT_NEAR(glm::length(normal), 1.0f, 1e-4f);
            // Flat shading: the vertex normal is the face's own.
            EXPECT_GT(glm::dot(glm::normalize(face), normal), 0.999f) << "triangle " << t / 3;
        }
        // Every shape is convex around its centre, so an outward face points away from it.
        EXPECT_GT(glm::dot(face, centroid), 0.0f) << "triangle " << t / 3 << " faces inward";
        for (int k = 0; k < 3; ++k) {
            // The modulo closes the triangle, giving the edges 0-1, 1-2 and 2-0. Edges are keyed
            // by position and not by index, because neighbouring flat faces hold separate copies
            // of a corner and would otherwise look unconnected.
            ++directedEdges[{Key(p[idx[t + k]]), Key(p[idx[t + (k + 1) % 3]])}];
        }
    }
    for (const auto& [edge, count] : directedEdges) {
        EXPECT_EQ(count, 1) << "edge used twice in one direction";
        auto opposite = directedEdges.find({edge.second, edge.first});
        EXPECT_TRUE(opposite != directedEdges.end() && opposite->second == 1) << "open or flipped edge";
    }

    Vector3 size = mesh->bounds().size();
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(size[axis], GetParam().size[axis], 1e-4f) << "axis " << axis;
    // Height is the one axis whose centre is checked. A three-sided cylinder of radius 1 spans 1.5
    // across x, for instance from -0.5 to 1, so its bounds are not centred on its axis there.
    EXPECT_NEAR(mesh->bounds().center.y, 0.0f, 1e-4f);
}

// Expected sizes depend on where the corners fall. With 8 or 12 segments there are corners at both
// ends of x and z, so the full diameter shows; with 3 segments x measures 1 + 0.5 = 1.5 and z
// measures 2 * sin(120°), about 1.73. A capsule's height includes its caps: one of radius 1 and
// height 1 still measures 2 tall, as the two half spheres alone need that much.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ClosedPrimitiveTest,
    ::testing::Values(ClosedShape{"Box",
                                  [] {
                                      return MeshPrimitives::Box({2, 1, 3});
                                  },
                                  {2, 1, 3}},
                      ClosedShape{"Cylinder", [] { return MeshPrimitives::Cylinder(0.5f, 2, 8); }, {1, 2, 1}},
                      ClosedShape{"TriangularCylinder",
                                  [] { return MeshPrimitives::Cylinder(1, 1, 3); },
                                  {1.5f, 1, 2 * std::sin(glm::radians(120.0f))}},
                      ClosedShape{"Cone", [] { return MeshPrimitives::Cone(1, 2, 12); }, {2, 2, 2}},
                      ClosedShape{"Sphere", [] { return MeshPrimitives::Sphere(1, 12); }, {2, 2, 2}},
                      ClosedShape{"CoarseSphere", [] { return MeshPrimitives::Sphere(1, 4); }, {2, 2, 2}},
                      ClosedShape{"Capsule", [] { return MeshPrimitives::Capsule(0.5f, 3, 8); }, {1, 3, 1}},
                      ClosedShape{
                          "CapsuleAllCaps", [] { return MeshPrimitives::Capsule(1, 1, 8); }, {2, 2, 2}}),
    [](const ::testing::TestParamInfo<ClosedShape>& info) { return std::string(info.param.name); });

// A plane is one quad: 4 vertices, 2 triangles. A grid of 3 cells per side shares its inner
// vertices, which gives 4 * 4 = 16 vertices and 3 * 3 * 2 = 18 triangles.
TEST(MeshPrimitivesTest, FlatShapesFaceUpWithTheirWinding) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        size_t vertices;
        size_t triangles;
    };
    const Case cases[] = {
        {"plane", MeshPrimitives::Plane({4, 2}), 4, 2},
        {"grid", MeshPrimitives::Grid({4, 2}, 3), 16, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& p = c.mesh->vertices();
        const auto& idx = c.mesh->triangles();
        EXPECT_EQ(p.size(), c.vertices);
        EXPECT_EQ(idx.size() / 3, c.triangles);
        for (size_t t = 0; t < idx.size(); t += 3) {
            Vector3 face = glm::cross(p[idx[t + 1]] - p[idx[t]], p[idx[t + 2]] - p[idx[t]]);
            EXPECT_GT(face.y, 0.0f) << "triangle " << t / 3;
        }
        for (const Vector3& normal : c.mesh->normals()) EXPECT_EQ(normal, Vector3(0, 1, 0));
        EXPECT_NEAR(c.mesh->bounds().size().x, 4.0f, 1e-5f);
        EXPECT_NEAR(c.mesh->bounds().size().z, 2.0f, 1e-5f);
        // u runs along +x, so the tangents do too.
        for (const rt::Vector4& tangent : c.mesh->tangents()) {
            EXPECT_NEAR(tangent.x, 1.0f, 1e-5f);
            // The sign of w tells which way the bitangent points; either sign passes here, but its
            // size has to be 1.
            EXPECT_NEAR(std::abs(tangent.w), 1.0f, 1e-5f);
        }
    }
}

TEST(MeshPrimitivesTest, RejectsTooFewSegmentsOrCells) {
    // Two sides enclose no volume. Three is accepted, as the TriangularCylinder case above shows,
    // so 2 is the first value that must be refused.
    EXPECT_THROW(MeshPrimitives::Cylinder(1, 1, 2), std::invalid_argument);
    EXPECT_THROW(MeshPrimitives::Sphere(1, 2), std::invalid_argument);
    EXPECT_THROW(MeshPrimitives::Grid({1, 1}, 0), std::invalid_argument);
}

TEST(MeshTest, RecalculateNormalsAveragesTheFacesAroundAVertex) {
    // Two triangles folded along the z axis like a roof: the shared ridge vertices get the average.
    rt::MeshData data;
    data.positions = {{0, 1, 0}, {0, 1, 1}, {1, 0, 0}, {-1, 0, 0}};
    // Triangle 0, 1, 2 has the cross product (1, 1, 0) and triangle 0, 3, 1 has (-1, 1, 0). They
    // add up to (0, 2, 0), so the ridge normal is straight up. Both faces have the same area, so
    // weighting by area would not change the result.
    data.indices = {0, 1, 2, 0, 3, 1};
    Mesh mesh(std::move(data));
    mesh.RecalculateNormals();
    const auto& n = mesh.normals();
    ASSERT_EQ(n.size(), 4u);
    EXPECT_NEAR(n[0].x, 0.0f, 1e-5f);
    EXPECT_NEAR(n[0].y, 1.0f, 1e-5f);
    EXPECT_NEAR(n[2].x, n[2].y, 1e-5f);  // the right slope alone, at 45 degrees
    EXPECT_GT(n[2].x, 0.0f);
    EXPECT_NEAR(n[3].x, -n[3].y, 1e-5f);
}

TEST(MeshTest, SettersKeepArraysConsistent) {
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
    // With three vertices the highest valid index is 2, so 3 is one past the end. The next call
    // fails for another reason: two indices do not make a whole triangle.
    EXPECT_THROW(mesh.SetTriangles({0, 1, 3}), std::invalid_argument);
    EXPECT_THROW(mesh.SetTriangles({0, 1}), std::invalid_argument);
    mesh.SetTriangles({0, 1, 2});
    mesh.SetUVs({{0, 0}, {0, 1}, {1, 0}});
    // Taken after the valid triangles and UVs are in, so that the rise checked below can come from
    // SetVertices alone.
    unsigned before = mesh.version();
    // Fewer vertices: triangles that now point past the end and the UVs of the old size go.
    mesh.SetVertices({{0, 0, 0}, {1, 1, 1}});
    EXPECT_GT(mesh.version(), before);
    EXPECT_TRUE(mesh.triangles().empty());
    EXPECT_TRUE(mesh.uv().empty());
    EXPECT_EQ(mesh.bounds().size(), Vector3(1, 1, 1));
}

}  // namespace
