/*
 * Builds a path mesh along a road spline and checks its geometry: where the rings fall, how wide
 * they are, which way faces and normals point, and how texture coordinates run. The fixture puts
 * one Spline and one SplineMesh on the same object; the tests change either through setters and
 * then read mesh(), which must reflect the latest settings. Comparing meshVersion() before and
 * after a change shows whether that change led to a rebuild. The tests also cover clipping, the
 * frame the vertices are expressed in, and what is left once the spline is destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/splines.h"
#include "spline_test_support.h"
#include "support/test_world.h"

namespace {

using rt::MeshData;
using rt::Spline;
using rt::SplineMesh;
using rt::SplineType;
using rt::Vector3;
using test::Near;
using test::PointsAt;

// A straight road 10 m long along +z, linear through a point at 4 m: its arc-length table samples
// sit at percents 0, 0.4 and 1. The path mesh is 2 m wide and lives on the road's own object.
class SplineMeshTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        road = Spawn("Road")->AddComponent<Spline>();
        road->SetType(SplineType::Linear);
        road->SetPoints(PointsAt({{0, 0, 0}, {0, 0, 4}, {0, 0, 10}}));
        path = road->gameObject()->AddComponent<SplineMesh>();
        path->SetSpline(road);
        path->SetWidth(2);
    }

    // An empty mesh returns the starting 1e9, so a comparison with a road coordinate fails instead
    // of passing by accident. MaxZ mirrors this with -1e9.
    static float MinZ(const MeshData& mesh) {
        float z = 1e9f;
        for (const Vector3& p : mesh.positions) z = std::min(z, p.z);
        return z;
    }
    static float MaxZ(const MeshData& mesh) {
        float z = -1e9f;
        for (const Vector3& p : mesh.positions) z = std::max(z, p.z);
        return z;
    }
    // Every triangle faces the way its vertices' normals point (the MeshData winding rule).
    static void ExpectTrianglesFaceTheirNormals(const MeshData& mesh) {
        // ASSERT leaves only this helper, not the test that called it; the at() calls below throw
        // if an index lies outside the vertex arrays.
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        for (size_t i = 0; i < mesh.indices.size(); i += 3) {
            const Vector3& a = mesh.positions.at(mesh.indices[i]);
            const Vector3& b = mesh.positions.at(mesh.indices[i + 1]);
            const Vector3& c = mesh.positions.at(mesh.indices[i + 2]);
            // The first corner's normal stands for the whole triangle. The strict comparison with
            // zero also rejects a triangle without area, since its cross product is zero.
            const Vector3 n = mesh.normals.at(mesh.indices[i]);
            EXPECT_GT(glm::dot(glm::cross(b - a, c - a), n), 0.0f) << "triangle " << i / 3;
        }
    }

    Spline* road = nullptr;
    SplineMesh* path = nullptr;
};

// A flat ring has 2 vertices and a solid one 8, while two neighbouring rings are joined by 2 or 8
// triangles. Three rings thus give 6 vertices and 4 triangles flat, or 3 x 8 = 24 and 2 x 8 = 16
// solid; the counts leave no room for end caps.
TEST_F(SplineMeshTest, RingsSitAtTheClipEndsAndTheTableSamplesBetween) {
    struct Case {
        std::string name;
        SplineType type;
        float thickness;
        double from, to;
        int vertices, triangles;
    } cases[] = {
        {"flat, whole road: rings at 0, 0.4, 1", SplineType::Linear, 0, 0, 1, 6, 4},
        {"solid, whole road: four faces a ring", SplineType::Linear, 0.5f, 0, 1, 24, 16},
        {"clipped past the middle point", SplineType::Linear, 0, 0.5, 1, 4, 2},
        {"clipped on a sample: no extra ring", SplineType::Linear, 0, 0.4, 1, 4, 2},
        {"clipped both ends around a sample", SplineType::Linear, 0, 0.2, 0.6, 6, 4},
        {"curved: 2 segments x 10 samples + 1 rings", SplineType::CatmullRom, 0, 0, 1, 42, 40},
        {"clip start at the end: nothing left", SplineType::Linear, 0, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same road and path serve all the cases, so each case sets type, thickness and clip
        // again rather than inheriting them from the one before.
        road->SetType(c.type);
        path->SetThickness(c.thickness);
        path->SetClipRange(c.from, c.to);
        const MeshData& mesh = path->mesh();
        EXPECT_EQ(mesh.vertexCount(), c.vertices);
        EXPECT_EQ(mesh.triangleCount(), c.triangles);
        EXPECT_EQ(mesh.normals.size(), mesh.positions.size());
        EXPECT_EQ(mesh.uvs.size(), mesh.positions.size());
        for (std::uint32_t index : mesh.indices)
            EXPECT_LT(index, static_cast<std::uint32_t>(mesh.vertexCount()));
    }
}

TEST_F(SplineMeshTest, AFlatRibbonHasTheWidthUvsAndFacingAsked) {
    path->SetUvTileLength(2);
    path->SetOffset(0.05f);
    // The point is edited as a copy, so the new size reaches the road only through SetPoint.
    rt::SplinePoint end = road->GetPoint(2);
    end.size = 3;
    road->SetPoint(2, end);

    const MeshData& mesh = path->mesh();
    ASSERT_EQ(mesh.vertexCount(), 6);
    // Ring by ring: left edge then right edge, across the road's right axis (+x here).
    const float z[] = {0, 4, 10};
    const float halfWidth[] = {1, 1, 3};  // size 1, 1, 3 at the points, times half the width
    for (int ring = 0; ring < 3; ++ring) {
        SCOPED_TRACE(ring);
        // A flat ring takes two consecutive vertices, so ring 2 reads entries 4 and 5, the last of
        // the six. The expected y of 0.05 is the offset, applied along the road's up axis.
        const Vector3& left = mesh.positions[2 * ring];
        const Vector3& right = mesh.positions[2 * ring + 1];
        EXPECT_TRUE(Near(left, {-halfWidth[ring], 0.05f, z[ring]}));
        EXPECT_TRUE(Near(right, {halfWidth[ring], 0.05f, z[ring]}));
        EXPECT_TRUE(Near(mesh.normals[2 * ring], {0, 1, 0}));
        EXPECT_FLOAT_EQ(mesh.uvs[2 * ring].x, 0);
        EXPECT_FLOAT_EQ(mesh.uvs[2 * ring + 1].x, 1);
        EXPECT_NEAR(mesh.uvs[2 * ring].y, z[ring] / 2, 1e-5f)
            << "v counts tiles of 2 m from the road's start";
    }
    ExpectTrianglesFaceTheirNormals(mesh);
}

TEST_F(SplineMeshTest, ASolidBandAlongACurveIsClosedAroundAndFacesOutwards) {
    road->SetType(SplineType::CatmullRom);
    // The points share y = 0, so the top face stays at height 0 all along the curve and the
    // thickness hangs below it, down to -0.5.
    road->SetPoints(PointsAt({{0, 0, 0}, {0, 0, 10}, {10, 0, 20}, {20, 0, 20}}));
    path->SetThickness(0.5f);
    const MeshData& mesh = path->mesh();
    // Four points make 3 segments of 10 samples, plus the closing one: 31 rings of 8 vertices, 248
    // in all.
    ASSERT_EQ(mesh.vertexCount(), 8 * 31);
    // One ring: top (left, right), bottom (right, left), left side (bottom, top), right side (top, bottom).
    for (int v = 0; v < 8; ++v) {
        // Vertices 0 and 1 are the top face; 5 and 6 are the upper edges of the two sides. They
        // repeat the top's positions because a side needs its own normals for a hard edge.
        const bool top = v == 0 || v == 1 || v == 5 || v == 6;
        EXPECT_NEAR(mesh.positions[v].y, top ? 0.0f : -0.5f, 1e-5f) << "vertex " << v;
    }
    // Vertices 0, 2, 4 and 6 each begin one of the four faces of the first ring, where the road
    // heads along +z.
    EXPECT_TRUE(Near(mesh.normals[0], {0, 1, 0}));
    EXPECT_TRUE(Near(mesh.normals[2], {0, -1, 0}));
    EXPECT_TRUE(Near(mesh.normals[4], {-1, 0, 0}));
    EXPECT_TRUE(Near(mesh.normals[6], {1, 0, 0}));
    ExpectTrianglesFaceTheirNormals(mesh);
}

TEST_F(SplineMeshTest, TheClipStartEatsThePathBehindIt) {
    const unsigned whole = path->meshVersion();
    EXPECT_FLOAT_EQ(MinZ(path->mesh()), 0);

    // Percent 0.55 of the 10 m road is 5.5 m, which falls between the samples at 4 m and 10 m, so
    // the first ring has to be interpolated.
    path->SetClipFrom(0.55);
    EXPECT_EQ(path->clipFrom(), 0.55);
    EXPECT_NE(path->meshVersion(), whole) << "a new clip rebuilds on demand";
    const MeshData& eaten = path->mesh();
    EXPECT_NEAR(MinZ(eaten), 5.5f, 1e-5f);
    EXPECT_NEAR(MaxZ(eaten), 10.0f, 1e-5f);
    // No tile length was set here, and v equals the distance in metres from the road's start, not
    // from the clip.
    EXPECT_NEAR(eaten.uvs[0].y, 5.5f, 1e-5f) << "the texture stays where it was on the road";

    const unsigned afterClip = path->meshVersion();
    path->SetClipFrom(0.55);
    EXPECT_EQ(path->meshVersion(), afterClip) << "the same clip builds nothing";

    // Moving the far end keeps the near clip as it was: 0.8 of 10 m ends the path at 8 m.
    path->SetClipTo(0.8);
    EXPECT_NEAR(MaxZ(path->mesh()), 8.0f, 1e-5f);
    // Clip values outside 0 to 1 are clamped, whereas the bad width and tile length below are
    // refused with an exception.
    path->SetClipRange(-1, 2);
    EXPECT_EQ(path->clipFrom(), 0.0);
    EXPECT_EQ(path->clipTo(), 1.0);
    EXPECT_THROW(path->SetWidth(-1), std::invalid_argument);
    EXPECT_THROW(path->SetUvTileLength(0), std::invalid_argument);
}

TEST_F(SplineMeshTest, TheMeshIsInTheGeneratorsFrameAndFollowsTheSpline) {
    SplineMesh* elsewhere = Spawn("PathDisplay")->AddComponent<SplineMesh>();
    elsewhere->SetSpline(road);
    elsewhere->transform()->SetPosition({0, 0, 100});
    // The width is left at its default here, giving a half width of 0.5. The road's start at world
    // z = 0 lies 100 m behind this object, hence -100 in its own frame.
    EXPECT_TRUE(Near(elsewhere->mesh().positions[0], {-0.5f, 0, -100}));

    const unsigned built = elsewhere->meshVersion();
    // Only the spline's transform moves, so the mesh component has to notice a change made on
    // another object.
    road->transform()->SetPosition({0, 2, 0});
    EXPECT_NE(elsewhere->meshVersion(), built);
    EXPECT_TRUE(Near(elsewhere->mesh().positions[0], {-0.5f, 2, -100}));
    EXPECT_TRUE(Near(path->mesh().positions[0], {-1, 0, 0})) << "on the road's own object it moves with it";

    rt::Object::Destroy(road);
    // Destruction takes effect at the end of the frame, so one step must pass before the reference
    // reads as null.
    Step();
    EXPECT_EQ(elsewhere->spline(), nullptr);
    EXPECT_EQ(elsewhere->mesh().vertexCount(), 0) << "a destroyed spline leaves an empty mesh";
}

}  // namespace
