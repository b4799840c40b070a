/*
 * Decides which mesh and materials a renderer draws with and caches its world-space box.
 * ApplyFileFields turns the shape and colour fields into a mesh and a material through two caches
 * shared by all renderers. For the Spline shape, mesh() instead keeps a private copy of the
 * SplineMesh on the same object up to date. worldBounds() goes through mesh(), so asking for the
 * box can refresh that copy too. Materials stay shared until materials() or material() replaces
 * them with copies.
 */
#include "platform/rendering/mesh_renderer.h"

#include <fmt/format.h>

#include <map>
#include <stdexcept>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/rendering/enabled_set.h"
#include "platform/rendering/mesh_primitives.h"
#include "platform/splines/spline_mesh.h"

namespace rt {

namespace {

// The "shape" field's names; "" is no shape.
struct ShapeEntry {
    MeshShape shape;
    const char* name;
};
// ShapeName and ParseShape both search this table, so a new shape needs a row here as well as a
// case in BuildShape.
constexpr ShapeEntry kShapes[] = {
    {MeshShape::None, ""},       {MeshShape::Box, "box"},         {MeshShape::Cylinder, "cylinder"},
    {MeshShape::Cone, "cone"},   {MeshShape::Capsule, "capsule"}, {MeshShape::Sphere, "sphere"},
    {MeshShape::Plane, "plane"}, {MeshShape::Grid, "grid"},       {MeshShape::Spline, "spline"},
};

std::shared_ptr<Mesh> BuildShape(MeshShape shape, const Vector3& size, int segments) {
    // Round shapes take their width from size.x and ignore size.z: size (2, 3, 5) makes a cylinder
    // of radius 1 and height 3. A sphere ignores size.y as well.
    const float radius = size.x * 0.5f;
    switch (shape) {
        case MeshShape::Box:
            return MeshPrimitives::Box(size);
        case MeshShape::Cylinder:
            return MeshPrimitives::Cylinder(radius, size.y, segments);
        case MeshShape::Cone:
            return MeshPrimitives::Cone(radius, size.y, segments);
        case MeshShape::Capsule:
            return MeshPrimitives::Capsule(radius, size.y, segments);
        case MeshShape::Sphere:
            return MeshPrimitives::Sphere(radius, segments);
        case MeshShape::Plane:
            return MeshPrimitives::Plane({size.x, size.z});
        case MeshShape::Grid:
            // Here segments counts the cells along each side, so 1 is enough, where the round
            // shapes need 3.
            return MeshPrimitives::Grid({size.x, size.z}, segments);
        case MeshShape::None:
        case MeshShape::Spline:
            break;
    }
    return nullptr;
}

// Renderers loaded with the same shape fields draw one mesh, and those with the same colour fields
// share one material (as they would share an asset). Entries die with their last user.
std::shared_ptr<Mesh> SharedShape(MeshShape shape, const Vector3& size, int segments) {
    static std::map<std::string, std::weak_ptr<Mesh>> cache;
    // fmt writes a float in the shortest form that reads back as the same value, so sizes that
    // differ at all get different keys.
    std::string key =
        fmt::format("{0}|{1}|{2}|{3}|{4}", static_cast<int>(shape), size.x, size.y, size.z, segments);
    // On a first request the lookup adds an empty entry; lock() is null for it, as it is once the
    // last user has let go, and the mesh is built.
    if (auto mesh = cache[key].lock()) return mesh;
    std::shared_ptr<Mesh> mesh = BuildShape(shape, size, segments);
    cache[key] = mesh;
    return mesh;
}

std::shared_ptr<Material> SharedMaterial(const Color& color, const Color& emission, bool unlit) {
    static std::map<std::string, std::weak_ptr<Material>> cache;
    std::string key = fmt::format("{0},{1},{2},{3}|{4},{5},{6},{7}|{8}", color.r, color.g, color.b, color.a,
                                  emission.r, emission.g, emission.b, emission.a, unlit);
    if (auto material = cache[key].lock()) return material;
    auto material =
        std::make_shared<Material>(unlit ? "Unlit" : "Lit", unlit ? ShadingModel::Unlit : ShadingModel::Lit);
    material->SetColor("_BaseColor", color);
    material->SetColor("_EmissionColor", emission);
    // Stored as a weak pointer, so the cache alone does not keep the material alive.
    cache[key] = material;
    return material;
}

}  // namespace

MeshRenderer::MeshRenderer() = default;

MeshRenderer::~MeshRenderer() {
    // Keeps All() from listing a destroyed renderer.
    EnabledSet<MeshRenderer>::Remove(this);
}

const std::vector<MeshRenderer*>& MeshRenderer::All() {
    return EnabledSet<MeshRenderer>::All();
}

void MeshRenderer::OnEnable() {
    EnabledSet<MeshRenderer>::Add(this);
}

void MeshRenderer::OnDisable() {
    EnabledSet<MeshRenderer>::Remove(this);
}

const Mesh* MeshRenderer::mesh() const {
    if (shape_ != MeshShape::Spline) return mesh_.get();
    SplineMesh* source = splineSource_.Get();
    // The component is searched for only while no source is remembered, then kept for later calls.
    if (source == nullptr && gameObject() != nullptr) {
        source = gameObject()->GetComponent<SplineMesh>();
        splineSource_ = source;
    }
    if (source == nullptr) return nullptr;
    unsigned version = source->meshVersion();
    if (!splineMesh_) splineMesh_ = std::make_shared<Mesh>(MeshData{}, "SplineMesh");
    // Copies only when the source has changed. CopyData gives the copy a new version of its own,
    // which worldBounds() then notices.
    if (version != splineMeshVersion_) {
        splineMesh_->CopyData(source->mesh());
        splineMeshVersion_ = version;
    }
    return splineMesh_.get();
}

const Bounds& MeshRenderer::worldBounds() const {
    const Mesh* drawn = mesh();
    // Real versions start at 1, so 0 marks having no mesh. Versions are not repeated between
    // meshes, so comparing them also catches a swapped mesh.
    const unsigned meshVersion = drawn != nullptr ? drawn->version() : 0;
    const Transform* pose = transform();
    // boundsKnown_ covers the first call, when the stored versions mean nothing yet.
    if (boundsKnown_ && meshVersion == boundsMeshVersion_ && pose->worldVersion() == boundsTransformVersion_)
        return worldBounds_;
    const Bounds local = drawn != nullptr ? drawn->bounds() : Bounds{};
    worldBounds_ = TransformBounds(pose->localToWorldMatrix(), local.center, local.extents);
    boundsMeshVersion_ = meshVersion;
    boundsTransformVersion_ = pose->worldVersion();
    boundsKnown_ = true;
    return worldBounds_;
}

void MeshRenderer::SetMesh(std::shared_ptr<Mesh> mesh) {
    // Otherwise a renderer with the Spline shape would go on drawing its spline and ignore mesh_.
    shape_ = MeshShape::None;
    mesh_ = std::move(mesh);
}

void MeshRenderer::SetSharedMaterials(const std::vector<std::shared_ptr<Material>>& materials) {
    sharedMaterials_ = materials;
    // The new materials may be in use elsewhere, so the next materials() call has to copy them
    // again.
    ownsMaterials_ = false;
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>>&& materials) {
    sharedMaterials_ = std::move(materials);
    ownsMaterials_ = false;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    std::vector<std::shared_ptr<Material>> materials;
    // Null gives an empty list, not a list holding null.
    if (material) materials.push_back(std::move(material));
    SetSharedMaterials(std::move(materials));
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
    if (!ownsMaterials_) {
        for (auto& material : sharedMaterials_) {
            // Empty slots stay, so the other materials keep their positions.
            if (!material) continue;
            auto copy = std::make_shared<Material>(*material);
            copy->SetName(material->name() + " (Instance)");
            material = std::move(copy);
        }
        // Later calls return the same copies, so changes made to them last until shared materials
        // are set again.
        ownsMaterials_ = true;
    }
    return sharedMaterials_;
}

Material* MeshRenderer::material() {
    const auto& own = materials();
    return own.empty() ? nullptr : own.front().get();
}

const char* MeshRenderer::ShapeName(MeshShape shape) {
    for (const ShapeEntry& entry : kShapes) {
        if (entry.shape == shape) return entry.name;
    }
    return "";
}

MeshShape MeshRenderer::ParseShape(const std::string& name) {
    for (const ShapeEntry& entry : kShapes) {
        if (name == entry.name) return entry.shape;
    }
    throw std::invalid_argument(
        fmt::format("MeshRenderer: shape must be \"box\", \"cylinder\", \"cone\", \"capsule\", \"sphere\", "
                    "\"plane\", \"grid\" or \"spline\", not \"{0}\"",
                    name));
}

void MeshRenderer::ApplyFileFields() {
    if (shape_ == MeshShape::None || shape_ == MeshShape::Spline) {
        // A mesh left from earlier fields is released here; for Spline, mesh() does not read
        // mesh_.
        mesh_.reset();
    } else {
        mesh_ = SharedShape(shape_, size_, segments_);
    }
    // Also drops any copies made by materials(), since the setter marks the list as shared.
    SetSharedMaterial(SharedMaterial(color_, emission_, unlit_));
}

}  // namespace rt
