/*
 * Builds the strip or band lazily. Setters store a value and raise dirty_, and mesh() and
 * meshVersion() go through Refresh, which runs Rebuild when Stale sees a difference from the state
 * recorded last time. Rebuild caches the world-to-local transforms first, then AppendRing works
 * out each ring in world space and AppendEdgePair converts it to the local frame, so no ring may
 * be added before those members are set.
 */
#include "platform/splines/spline_mesh.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "platform/engine/transform.h"
#include "platform/splines/spline.h"

namespace rt {

namespace {

// Table samples closer than this (in percent) to a clip end add no ring of their own: the ring at
// the clip end already stands there.
constexpr double kRingMerge = 1e-6;

// Throws before the caller assigns, so a rejected length leaves the old value and the dirty flag
// as they were.
float CheckedLength(float metres, bool allowZero, const char* what) {
    if (metres < 0 || (!allowZero && metres == 0)) {
        throw std::invalid_argument(fmt::format("spline mesh {0} must be {1} metres, got {2}", what,
                                                allowZero ? "0 or more" : "more than 0", metres));
    }
    return metres;
}

}  // namespace

void SplineMesh::SetSpline(Spline* spline) {
    spline_ = spline;
    dirty_ = true;
}

void SplineMesh::SetWidth(float metres) {
    width_ = CheckedLength(metres, true, "width");
    dirty_ = true;
}

void SplineMesh::SetThickness(float metres) {
    thickness_ = CheckedLength(metres, true, "thickness");
    dirty_ = true;
}

void SplineMesh::SetOffset(float metres) {
    offset_ = metres;
    dirty_ = true;
}

void SplineMesh::SetUvTileLength(float metres) {
    uvTileLength_ = CheckedLength(metres, false, "uv tile length");
    dirty_ = true;
}

void SplineMesh::SetClipFrom(double percent) {
    SetClipRange(percent, clipTo_);
}

void SplineMesh::SetClipTo(double percent) {
    SetClipRange(clipFrom_, percent);
}

void SplineMesh::SetClipRange(double fromPercent, double toPercent) {
    fromPercent = std::clamp(fromPercent, 0.0, 1.0);
    toPercent = std::clamp(toPercent, 0.0, 1.0);
    // Compared after clamping: a clip start pushed to 1.2 and then 1.3 is 1.0 both times, so the
    // second call causes no rebuild.
    if (fromPercent == clipFrom_ && toPercent == clipTo_) return;
    clipFrom_ = fromPercent;
    clipTo_ = toPercent;
    dirty_ = true;
}

const MeshData& SplineMesh::mesh() {
    Refresh();
    return mesh_;
}

unsigned SplineMesh::meshVersion() {
    Refresh();
    return meshVersion_;
}

bool SplineMesh::Stale() const {
    const Spline* spline = spline_.Get();
    // builtSpline_ is only compared, never dereferenced, so it may outlive the spline it points
    // to.
    if (dirty_ || spline != builtSpline_ || transform()->worldVersion() != builtTransformVersion_)
        return true;
    return spline != nullptr && spline->curveVersion() != builtCurveVersion_;
}

void SplineMesh::Rebuild() {
    const Spline* spline = spline_.Get();
    const Transform* own = transform();
    // Recorded before the early return below, so an empty result also counts as up to date and
    // isn't rebuilt on each call.
    builtSpline_ = spline;
    builtCurveVersion_ = spline != nullptr ? spline->curveVersion() : 0;
    builtTransformVersion_ = own->worldVersion();
    dirty_ = false;
    ++meshVersion_;

    mesh_.Clear();
    if (spline == nullptr || spline->pointCount() < 2 || clipFrom_ >= clipTo_) return;

    toLocal_ = own->worldToLocalMatrix();
    toLocalRotation_ = glm::inverse(own->rotation());
    const bool solid = thickness_ > 0;
    const double length = spline->CalculateLength();

    // The clip ends get rings of their own and the table adds only what lies strictly between.
    // With a clip of 0.25 to 0.6 and samples at 0, 0.25, 0.5, 0.75 and 1, rings stand at 0.25, 0.5
    // and 0.6.
    AppendRing(*spline, clipFrom_, length, solid);
    for (int i = 0; i < spline->sampleCount(); ++i) {
        const double percent = spline->SamplePercent(i);
        if (percent > clipFrom_ + kRingMerge && percent < clipTo_ - kRingMerge) {
            AppendRing(*spline, percent, length, solid);
        }
    }
    AppendRing(*spline, clipTo_, length, solid);

    // Each face is a pair of edge vertices per ring; a quad joins a face's pairs on consecutive rings.
    const std::uint32_t faces = solid ? 4 : 1;
    const std::uint32_t perRing = 2 * faces;
    const std::uint32_t rings = static_cast<std::uint32_t>(mesh_.positions.size()) / perRing;
    for (std::uint32_t ring = 0; ring + 1 < rings; ++ring) {
        for (std::uint32_t face = 0; face < faces; ++face) {
            // In a solid band (8 vertices per ring), face 2 of ring 1 has a0 = 8 + 4 = 12, b0 =
            // 13, a1 = 20 and b1 = 21, giving triangles 12, 20, 13 and 13, 20, 21.
            const std::uint32_t a0 = ring * perRing + 2 * face, b0 = a0 + 1;
            const std::uint32_t a1 = a0 + perRing, b1 = a1 + 1;
            mesh_.indices.insert(mesh_.indices.end(), {a0, a1, b0, b0, a1, b1});
        }
    }
}

// Must append the faces in the same order for every ring, because Rebuild finds a face's next pair
// by adding perRing. Faces share no vertices, since each needs its own normal along the common
// edge.
void SplineMesh::AppendRing(const Spline& spline, double percent, double splineLength, bool solid) {
    spline.Evaluate(percent, sample_);
    const Vector3 top = sample_.position + sample_.up * offset_;
    // A width of 4 with a point size of 1.5 reaches 3 m to each side; the thickness is not scaled
    // by size.
    const Vector3 half = sample_.right * (0.5f * width_ * sample_.size);
    const Vector3 left = top - half, right = top + half;
    const float v = static_cast<float>(percent * splineLength / uvTileLength_);
    // Each pair runs from edge a to edge b along cross(normal, forward), which makes the quads'
    // triangles face the normal (see MeshData).
    AppendEdgePair(left, right, sample_.up, v);
    if (!solid) return;
    const Vector3 drop = sample_.up * thickness_;
    AppendEdgePair(right - drop, left - drop, -sample_.up, v);
    AppendEdgePair(left - drop, left, -sample_.right, v);
    AppendEdgePair(right, right - drop, sample_.right, v);
}

void SplineMesh::AppendEdgePair(const Vector3& a, const Vector3& b, const Vector3& normal, float v) {
    // Normals are only rotated, so the transform's position and scale don't affect them, while the
    // points below take the full matrix.
    const Vector3 localNormal = toLocalRotation_ * normal;
    mesh_.positions.push_back(Vector3(toLocal_ * Vector4(a, 1.0f)));
    mesh_.positions.push_back(Vector3(toLocal_ * Vector4(b, 1.0f)));
    mesh_.normals.push_back(localNormal);
    mesh_.normals.push_back(localNormal);
    mesh_.uvs.push_back({0.0f, v});
    mesh_.uvs.push_back({1.0f, v});
}

}  // namespace rt
