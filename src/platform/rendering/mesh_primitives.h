#pragma once

#include <memory>

#include "platform/engine/math.h"
#include "platform/rendering/mesh.h"

namespace rt {

// Procedural low-poly meshes, centred on the origin, flat-shaded (each face has its own vertices and
// normal, which gives the game its faceted look). Sizes in metres; `segments` is the number of sides
// around the y axis (at least 3). Each call builds a new mesh; callers that draw many copies share one.
namespace MeshPrimitives {

// Axis-aligned box of the given full size.
std::shared_ptr<Mesh> Box(const Vector3& size);
// Upright (along y) cylinder, cone (apex up) and capsule (total height includes both caps).
std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 12);
std::shared_ptr<Mesh> Cone(float radius, float height, int segments = 12);
std::shared_ptr<Mesh> Capsule(float radius, float height, int segments = 12);
// Low-poly sphere with `segments` around and segments / 2 rings.
std::shared_ptr<Mesh> Sphere(float radius, int segments = 12);
// Flat quad in the xz plane facing up, size.x by size.y.
std::shared_ptr<Mesh> Plane(const Vector2& size);
// Flat xz grid of cells x cells quads facing up (one vertex per corner, shared).
std::shared_ptr<Mesh> Grid(const Vector2& size, int cells);

}  // namespace MeshPrimitives

}  // namespace rt
