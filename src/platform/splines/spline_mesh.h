#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/scene_loader/object_ref.h"
#include "platform/splines/mesh_data.h"
#include "platform/splines/spline.h"
#include "platform/splines/spline_types.h"

namespace rt {

// Builds a ribbon mesh along a spline: a flat strip `width` metres wide (times each point's size),
// lying across the spline's right axis and facing its up, optionally a solid band `thickness` metres
// deep (top, bottom and both sides; the ends stay open). Only the part between the clip percents is
// built, so a route path can be eaten up from its start as the bus drives on.
//
// Mesh data only, in this object's local frame, for a renderer to draw with this object's transform.
// Rebuilt on demand: setters and changes of the spline or of either transform only mark the mesh
// stale, and the next mesh() or meshVersion() rebuilds it, so moving the clip every physics step costs
// nothing until the mesh is drawn. A rebuild of no more vertices than before allocates nothing.
//
// Rings of vertices sit at the clip ends and at every sample of the spline's arc-length table between
// them, so the strip follows the curve at the spline's own resolution and keeps a linear spline's
// corners. Across the strip u runs 0 (left) to 1 (right); along it v is the distance from the
// spline's start divided by the tile length, so the texture stays on the road while the clip moves.
class SplineMesh : public Component {
public:
    Spline* spline() const { return spline_.Get(); }
    void SetSpline(Spline* spline);

    // Metres; width and thickness must not be negative, the tile length must be positive
    // (std::invalid_argument otherwise).
    float width() const { return width_; }
    void SetWidth(float metres);
    // 0 builds the flat strip only.
    float thickness() const { return thickness_; }
    void SetThickness(float metres);
    // Lift of the top face along the spline's up, e.g. to keep a path decal off the road surface.
    float offset() const { return offset_; }
    void SetOffset(float metres);
    float uvTileLength() const { return uvTileLength_; }
    void SetUvTileLength(float metres);

    // The built part of the spline, as percents clamped to 0..1. Nothing is built unless from < to.
    double clipFrom() const { return clipFrom_; }
    double clipTo() const { return clipTo_; }
    void SetClipFrom(double percent);
    void SetClipTo(double percent);
    void SetClipRange(double fromPercent, double toPercent);

    // The mesh, rebuilt first if anything it depends on changed. Empty without a spline of at least
    // two points.
    const MeshData& mesh();
    // Changes with every rebuild (refreshing first), so an uploader knows when to upload again.
    unsigned meshVersion();
    // Rebuilds now whatever changed.
    void Rebuild();

    // File fields ("spline" is a reference within the same file), applied through the setters.
    template <class V>
    void VisitFields(V& v) {
        ObjectRef<Spline> spline = spline_.Get();
        float width = width_, thickness = thickness_, offset = offset_, uvTileLength = uvTileLength_;
        double clipFrom = clipFrom_, clipTo = clipTo_;
        v.Field("spline", spline);
        v.Field("width", width);
        v.Field("thickness", thickness);
        v.Field("offset", offset);
        v.Field("uvTileLength", uvTileLength);
        v.Field("clipFrom", clipFrom);
        v.Field("clipTo", clipTo);
        SetSpline(spline.Get());
        SetWidth(width);
        SetThickness(thickness);
        SetOffset(offset);
        SetUvTileLength(uvTileLength);
        SetClipRange(clipFrom, clipTo);
    }

private:
    bool Stale() const;
    void Refresh() {
        if (Stale()) Rebuild();
    }
    void AppendRing(const Spline& spline, double percent, double splineLength, bool solid);
    void AppendEdgePair(const Vector3& a, const Vector3& b, const Vector3& normal, float v);

    WeakRef<Spline> spline_;
    float width_ = 1.0f;
    float thickness_ = 0.0f;
    float offset_ = 0.0f;
    float uvTileLength_ = 1.0f;
    double clipFrom_ = 0.0;
    double clipTo_ = 1.0;

    MeshData mesh_;
    unsigned meshVersion_ = 0;
    bool dirty_ = true;
    const Spline* builtSpline_ = nullptr;
    unsigned builtCurveVersion_ = 0;
    unsigned builtTransformVersion_ = 0;
    // Rebuild scratch: this object's world-to-local frame and one spline sample.
    Matrix4 toLocal_{1.0f};
    Quaternion toLocalRotation_ = IdentityRotation();
    SplineSample sample_;
};

}  // namespace rt
