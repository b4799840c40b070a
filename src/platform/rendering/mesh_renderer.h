#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/json/record_io.h"
#include "platform/physics/bounds.h"
#include "platform/rendering/material.h"
#include "platform/rendering/mesh.h"

namespace rt {

class SplineMesh;

// What a renderer's "shape" file field names: a primitive built from "size" and "segments", the
// SplineMesh on the same object, or nothing (a mesh given in code, or none).
enum class MeshShape { None, Box, Cylinder, Cone, Capsule, Sphere, Plane, Grid, Spline };

// Draws a mesh with this object's transform. The mesh is either given in code (SetMesh) or built from
// the file fields: "shape" one of "box", "cylinder", "cone", "capsule", "sphere", "plane", "grid" with
// "size" (x, y, z: box size; radius = x / 2 and height = y for the round shapes; plane and grid use x
// and z) and "segments"; or "spline", which draws the SplineMesh on the same object and follows its
// rebuilds. "color" and "emission" seed the shared material's "_BaseColor" and "_EmissionColor";
// "unlit" picks the unlit shading. An unknown shape fails the load (std::invalid_argument).
// Renderers loaded with equal shape fields draw one shared mesh, and those with equal colour fields
// share one material, as renderers of one asset would.
//
// Materials follow the usual engine rule: sharedMaterials() are the assets as given; the first call
// to materials() (or material()) replaces them with copies owned by this renderer, so a colour change
// there (the bus's brake light) touches only this renderer.
class MeshRenderer : public Component {
public:
    MeshRenderer();
    ~MeshRenderer() override;

    // The mesh drawn now: the code-given one, the built shape, or the spline mesh's current data.
    const Mesh* mesh() const;
    void SetMesh(std::shared_ptr<Mesh> mesh);

    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return sharedMaterials_; }
    // The list is copied into the renderer's own, which allocates nothing once it is large enough.
    void SetSharedMaterials(const std::vector<std::shared_ptr<Material>>& materials);
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>>&& materials);
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copies (made on first call). Null material() when there is none.
    const std::vector<std::shared_ptr<Material>>& materials();
    Material* material();

    // World box around the drawn mesh (m), for culling: worked out again only when the transform or
    // the mesh has changed since the last call (a zero box at the object's position without a mesh).
    const Bounds& worldBounds() const;

    bool castShadows() const { return castShadows_; }
    void SetCastShadows(bool on) { castShadows_ = on; }
    bool receiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool on) { receiveShadows_ = on; }

    // Every enabled renderer in an active object, for the pipeline to gather each frame (no order).
    static const std::vector<MeshRenderer*>& All();

    // The shape is a string in files ("" for none) and an enum in memory, so drawing compares no text.
    template <class V>
    void VisitFields(V& v) {
        std::string shape = ShapeName(shape_);
        v.Field("shape", shape);
        shape_ = ParseShape(shape);
        v.Field("size", size_);
        v.Field("segments", segments_, FieldRange{1, 256});  // a primitive's rings and sides
        v.Field("color", color_);
        v.Field("emission", emission_);
        v.Field("unlit", unlit_);
        v.Field("castShadows", castShadows_);
        v.Field("receiveShadows", receiveShadows_);
        ApplyFileFields();
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The file name of a shape, and back; an unknown name throws std::invalid_argument.
    static const char* ShapeName(MeshShape shape);
    static MeshShape ParseShape(const std::string& name);
    void ApplyFileFields();

    MeshShape shape_ = MeshShape::None;
    Vector3 size_{1, 1, 1};
    int segments_ = 12;
    Color color_{1, 1, 1, 1};
    Color emission_{0, 0, 0, 1};
    bool unlit_ = false;

    std::shared_ptr<Mesh> mesh_;
    mutable std::shared_ptr<Mesh> splineMesh_;  // wraps the SplineMesh's data for drawing
    mutable unsigned splineMeshVersion_ = 0;
    mutable WeakRef<SplineMesh> splineSource_;
    std::vector<std::shared_ptr<Material>> sharedMaterials_;
    bool ownsMaterials_ = false;
    bool castShadows_ = true;
    bool receiveShadows_ = true;
    // worldBounds() as of these versions (mesh versions are never 0 nor shared between meshes).
    mutable Bounds worldBounds_;
    mutable unsigned boundsMeshVersion_ = 0;
    mutable unsigned boundsTransformVersion_ = 0;
    mutable bool boundsKnown_ = false;
};

}  // namespace rt
