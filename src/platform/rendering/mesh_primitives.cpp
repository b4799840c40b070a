/*
 * Computes the vertices of simple solids and flat shapes and returns each as a finished Mesh with
 * tangents. All shapes but Grid pass their faces to a FlatBuilder, which picks the winding from an
 * outward hint and gathers everything in one MeshData. Finish() moves that data into the Mesh, so
 * a builder serves one shape. Capsule and Sphere share Globe and differ in the gap between the
 * hemispheres and the least number of rings. Grid fills its MeshData directly because its quads
 * share vertices.
 */
#include "platform/rendering/mesh_primitives.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <stdexcept>

namespace rt::MeshPrimitives {

namespace {

// Collects flat faces. Each face gets its own vertices and one normal; the winding is chosen so that
// cross(b - a, c - a) points along `outward` (for the round shapes, convex around the origin, the
// face's centroid will do; flat shapes give their facing).
class FlatBuilder {
public:
    void Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector2& ua, const Vector2& ub,
                  const Vector2& uc, const Vector3& outward) {
        // A negative dot product means the given order faces inward, so b and c trade places along
        // with their UVs. For a = (0, 0, 0), b = (1, 0, 0), c = (0, 0, 1) and outward up, n is (0,
        // -1, 0), the dot product is -1 and the order becomes a, c, b.
        Vector3 n = glm::cross(b - a, c - a);
        if (glm::dot(n, outward) < 0.0f) {
            Emit({a, c, b}, {ua, uc, ub}, -n);
        } else {
            Emit({a, b, c}, {ua, ub, uc}, n);
        }
    }

    // Four corners in order around a planar convex face.
    void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector2& ua,
              const Vector2& ub, const Vector2& uc, const Vector2& ud, const Vector3& outward) {
        // For a convex face the cross product of the diagonals points the same way as cross(b - a,
        // c - a).
        Vector3 n = glm::cross(c - a, d - b);
        if (glm::dot(n, outward) < 0.0f) {
            // Walking the corners backwards from a keeps them in order around the face, which the
            // split in QuadOrdered relies on.
            QuadOrdered(a, d, c, b, ua, ud, uc, ub, -n);
        } else {
            QuadOrdered(a, b, c, d, ua, ub, uc, ud, n);
        }
    }

    // A flat disc cap at height y facing `facing` (+1 up, -1 down), as a fan around its centre.
    void Cap(float radius, float y, int segments, float facing) {
        // Index of the centre vertex; the rim follows as base + 1 to base + segments. One cap can
        // share its vertices because they all have the same normal.
        auto base = static_cast<std::uint32_t>(data_.positions.size());
        Vector3 normal{0, facing, 0};
        AddVertex({0, y, 0}, {0.5f, 0.5f}, normal);
        for (int i = 0; i < segments; ++i) {
            float angle = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
            Vector3 p{radius * std::cos(angle), y, radius * std::sin(angle)};
            AddVertex(p, {0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle)}, normal);
        }
        for (int i = 0; i < segments; ++i) {
            auto a = base + 1 + static_cast<std::uint32_t>(i);
            // The modulo closes the fan: with 12 segments the last triangle joins rim vertices 11
            // and 0.
            auto b = base + 1 + static_cast<std::uint32_t>((i + 1) % segments);
            Vector3 n = glm::cross(data_.positions[a] - data_.positions[base],
                                   data_.positions[b] - data_.positions[base]);
            // The angle runs from +x towards +z, so the plain order faces down: the upper cap
            // swaps and the lower one does not.
            if (glm::dot(n, normal) < 0.0f) std::swap(a, b);
            data_.indices.insert(data_.indices.end(), {base, a, b});
        }
    }

    // Empties the builder. Tangents come last since they are worked out from the UVs and normals
    // that the Mesh constructor takes over.
    std::shared_ptr<Mesh> Finish(std::string name) {
        auto mesh = std::make_shared<Mesh>(std::move(data_), std::move(name));
        mesh->RecalculateTangents();
        return mesh;
    }

private:
    void AddVertex(const Vector3& p, const Vector2& uv, const Vector3& normal) {
        data_.positions.push_back(p);
        data_.uvs.push_back(uv);
        data_.normals.push_back(normal);
    }
    void Emit(std::initializer_list<Vector3> corners, std::initializer_list<Vector2> uvs, const Vector3& n) {
        // A face without area has no direction and would get NaN normals, so callers must pass
        // faces with some area.
        Vector3 normal = glm::normalize(n);
        auto base = static_cast<std::uint32_t>(data_.positions.size());
        auto uv = uvs.begin();
        // The UVs are read in step with the corners, so both lists need the same length.
        for (const Vector3& p : corners) AddVertex(p, *uv++, normal);
        data_.indices.insert(data_.indices.end(), {base, base + 1, base + 2});
    }
    void QuadOrdered(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                     const Vector2& ua, const Vector2& ub, const Vector2& uc, const Vector2& ud,
                     const Vector3& n) {
        Vector3 normal = glm::normalize(n);
        auto base = static_cast<std::uint32_t>(data_.positions.size());
        AddVertex(a, ua, normal);
        AddVertex(b, ub, normal);
        AddVertex(c, uc, normal);
        AddVertex(d, ud, normal);
        // Both triangles use the diagonal from a to c, so a quad costs four vertices and six
        // indices.
        data_.indices.insert(data_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }

    MeshData data_;
};

// Fewer than three sides enclose no area, and zero would divide by zero in OnCircle.
void CheckSegments(int segments) {
    if (segments < 3)
        throw std::invalid_argument(fmt::format("a round mesh needs at least 3 segments, not {0}", segments));
}

// Callers may pass i equal to segments: the point is then back at the start, up to rounding, while
// Fraction gives u = 1 and not 0, so the texture does not run backwards across the last side. With
// 12 segments, i = 3 is a quarter turn and lies on +z.
Vector3 OnCircle(float radius, float y, int i, int segments) {
    float angle = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

float Fraction(int i, int n) {
    return static_cast<float>(i) / static_cast<float>(n);
}

// Latitude-longitude rings from the south pole to the north pole, `halfRings` per hemisphere. The
// upper hemisphere is lifted by `halfGap` and the lower one lowered by it, with a straight band between
// them when the gap is not zero (a capsule). Pole rings are triangles.
void Globe(FlatBuilder& builder, float radius, float halfGap, int segments, int halfRings) {
    const int rings = 2 * halfRings;
    auto point = [&](int ring, int i, float lift) {
        // Ring 0 is latitude -90 degrees, halfRings is the equator and 2 * halfRings is +90. With
        // halfRings = 3, ring 1 lies at -60 degrees.
        float lat = glm::half_pi<float>() * (Fraction(ring, halfRings) - 1.0f);
        return OnCircle(radius * std::cos(lat), radius * std::sin(lat) + lift, i, segments);
    };
    auto uv = [&](int ring, int i) { return Vector2{Fraction(i, segments), Fraction(ring, rings)}; };
    auto band = [&](float yLower, float yUpper, float vLower, float vUpper) {
        for (int i = 0; i < segments; ++i) {
            Vector3 a = OnCircle(radius, yLower, i, segments), b = OnCircle(radius, yLower, i + 1, segments);
            Vector3 c = OnCircle(radius, yUpper, i + 1, segments), d = OnCircle(radius, yUpper, i, segments);
            float u0 = Fraction(i, segments), u1 = Fraction(i + 1, segments);
            builder.Quad(a, b, c, d, {u0, vLower}, {u1, vLower}, {u1, vUpper}, {u0, vUpper},
                         (a + b + c + d) * 0.25f);
        }
    };
    for (int ring = 0; ring < rings; ++ring) {
        // Drawn once, on reaching the first ring above the equator. Without a gap the band would
        // have no height, and its faces no normal.
        if (ring == halfRings && halfGap > 0.0f) {
            // This is 0.5, used for both edges, so the straight part takes no share of the
            // texture's v range.
            float v = Fraction(halfRings, rings);
            band(-halfGap, halfGap, v, v);
        }
        // Both rings of a quad belong to one hemisphere; the equator ring exists once per side.
        float lift = ring < halfRings ? -halfGap : halfGap;
        for (int i = 0; i < segments; ++i) {
            Vector3 a = point(ring, i, lift), b = point(ring, i + 1, lift);
            Vector3 c = point(ring + 1, i + 1, lift), d = point(ring + 1, i, lift);
            // At the south pole a and b are the same point, and at the north pole c and d are. One
            // half of a quad there would have no area, so only the other triangle is emitted.
            if (ring == 0) {
                builder.Triangle(a, c, d, uv(ring, i), uv(ring + 1, i + 1), uv(ring + 1, i),
                                 (a + c + d) / 3.0f);
            } else if (ring + 1 == rings) {
                builder.Triangle(a, b, d, uv(ring, i), uv(ring, i + 1), uv(ring + 1, i), (a + b + d) / 3.0f);
            } else {
                builder.Quad(a, b, c, d, uv(ring, i), uv(ring, i + 1), uv(ring + 1, i + 1), uv(ring + 1, i),
                             (a + b + c + d) * 0.25f);
            }
        }
    }
}

}  // namespace

std::shared_ptr<Mesh> Box(const Vector3& size) {
    FlatBuilder b;
    Vector3 h = size * 0.5f;
    // Each face: its normal axis and two axes across it.
    const Vector3 axes[3] = {Vec3::right, Vec3::up, Vec3::forward};
    for (int axis = 0; axis < 3; ++axis) {
        Vector3 n = axes[axis];
        // The modulo picks the other two axes in turn. For size (2, 4, 6), axis 0 and side 1, the
        // centre is (1, 0, 0), du is (0, 2, 0) and dv is (0, 0, 3), so the first corner is (1, -2,
        // -3).
        Vector3 u = axes[(axis + 1) % 3];
        Vector3 v = axes[(axis + 2) % 3];
        for (float side : {1.0f, -1.0f}) {
            Vector3 c = n * (side * h[axis]);
            Vector3 du = u * h[(axis + 1) % 3];
            Vector3 dv = v * h[(axis + 2) % 3];
            // Both sides list the corners in the same order; the outward hint makes Quad reverse
            // the one that would face inward.
            b.Quad(c - du - dv, c + du - dv, c + du + dv, c - du + dv, {0, 0}, {1, 0}, {1, 1}, {0, 1},
                   n * side);
        }
    }
    return b.Finish("Box");
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
    CheckSegments(segments);
    FlatBuilder b;
    float h = height * 0.5f;
    for (int i = 0; i < segments; ++i) {
        Vector3 p0 = OnCircle(radius, -h, i, segments), p1 = OnCircle(radius, -h, i + 1, segments);
        Vector3 p2 = OnCircle(radius, h, i + 1, segments), p3 = OnCircle(radius, h, i, segments);
        float u0 = Fraction(i, segments), u1 = Fraction(i + 1, segments);
        // The lower and upper heights cancel in the average, which leaves a horizontal outward
        // hint.
        b.Quad(p0, p1, p2, p3, {u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}, (p0 + p1 + p2 + p3) * 0.25f);
    }
    // Caps bring their own rim vertices, so the edge to the side wall stays sharp.
    b.Cap(radius, h, segments, 1.0f);
    b.Cap(radius, -h, segments, -1.0f);
    return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> Cone(float radius, float height, int segments) {
    CheckSegments(segments);
    FlatBuilder b;
    float h = height * 0.5f;
    Vector3 apex{0, h, 0};
    for (int i = 0; i < segments; ++i) {
        Vector3 p0 = OnCircle(radius, -h, i, segments), p1 = OnCircle(radius, -h, i + 1, segments);
        float u0 = Fraction(i, segments), u1 = Fraction(i + 1, segments);
        // Outward from the axis at the face's height: the centroid alone can sit below the origin.
        Vector3 centroid = (p0 + p1 + apex) / 3.0f;
        // Every side has its own apex vertex, with u midway between its two base corners.
        b.Triangle(p0, p1, apex, {u0, 0}, {u1, 0}, {(u0 + u1) * 0.5f, 1}, Vector3{centroid.x, 0, centroid.z});
    }
    b.Cap(radius, -h, segments, -1.0f);
    return b.Finish("Cone");
}

std::shared_ptr<Mesh> Capsule(float radius, float height, int segments) {
    CheckSegments(segments);
    FlatBuilder b;
    // Height 2 with radius 0.5 gives 0.5, putting the poles at y = -1 and 1. A height below twice
    // the radius is held at 0, which gives a full sphere taller than asked.
    float halfGap = std::max(height * 0.5f - radius, 0.0f);
    // The lower limit matters below 8 segments, where the division gives 0 or 1; 12 segments give
    // 3 rings per hemisphere.
    Globe(b, radius, halfGap, segments, std::max(2, segments / 4));
    return b.Finish("Capsule");
}

std::shared_ptr<Mesh> Sphere(float radius, int segments) {
    CheckSegments(segments);
    FlatBuilder b;
    // At least 1, because 3 / 4 is 0 and Globe divides by this number.
    Globe(b, radius, 0.0f, segments, std::max(1, segments / 4));
    return b.Finish("Sphere");
}

std::shared_ptr<Mesh> Plane(const Vector2& size) {
    FlatBuilder b;
    Vector2 h = size * 0.5f;
    // These corners run so that the plain order faces down; the up hint makes Quad turn them.
    b.Quad({-h.x, 0, -h.y}, {h.x, 0, -h.y}, {h.x, 0, h.y}, {-h.x, 0, h.y}, {0, 0}, {1, 0}, {1, 1}, {0, 1},
           Vec3::up);
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> Grid(const Vector2& size, int cells) {
    if (cells < 1) throw std::invalid_argument(fmt::format("a grid needs at least 1 cell, not {0}", cells));
    MeshData d;
    // One more vertex than cells along each side: 2 cells give 3 x 3 vertices and 8 triangles.
    const int n = cells + 1;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            Vector2 uv{Fraction(j, cells), Fraction(i, cells)};
            d.positions.push_back({(uv.x - 0.5f) * size.x, 0, (uv.y - 0.5f) * size.y});
            d.normals.push_back(Vec3::up);
            d.uvs.push_back(uv);
        }
    }
    // Matches the push order above, row by row: with n = 3, row 1 and column 2 is vertex 5.
    auto at = [n](int row, int column) { return static_cast<std::uint32_t>(row * n + column); };
    for (int i = 0; i < cells; ++i) {
        for (int j = 0; j < cells; ++j) {
            // Rows run along +z, columns along +x: (corner, +z, +x) faces up in the left-handed frame.
            d.indices.insert(d.indices.end(), {at(i, j), at(i + 1, j), at(i, j + 1)});
            // The second half of the cell shares the diagonal from (i + 1, j) to (i, j + 1) with
            // the first and winds the same way.
            d.indices.insert(d.indices.end(), {at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    }
    auto mesh = std::make_shared<Mesh>(std::move(d), "Grid");
    mesh->RecalculateTangents();
    return mesh;
}

}  // namespace rt::MeshPrimitives
