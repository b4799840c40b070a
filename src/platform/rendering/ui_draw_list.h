#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/math.h"
#include "platform/rendering/texture_2d.h"

namespace rt {

class Camera;
class Material;

// One corner of a UI quad: position in its canvas's local units, texture coordinates (0..1, v down
// from the texture's top row) and a straight-alpha colour (display values, as authored).
struct UiVertex {
    Vector2 position;
    Vector2 uv;
    Color color;
};

// A run of quads drawn with one texture and material: indices [firstQuad, firstQuad + quadCount) of
// the list's quads (4 vertices each, two triangles). A null texture samples white; a null material is
// the plain UI one (the slot a grayed-out look plugs into).
struct UiBatch {
    std::shared_ptr<const Texture2D> texture;
    const Material* material = nullptr;
    std::uint32_t firstQuad = 0;
    std::uint32_t quadCount = 0;
};

// What one canvas draws, as the pipeline and the backends see it. A canvas rebuilds its vertices only
// when something under it changed; version() then changes so that backends upload again. Sources
// register while enabled; the pipeline calls PrepareDraw on each once per frame before gathering.
class UiDrawSource {
public:
    UiDrawSource();
    virtual ~UiDrawSource();
    UiDrawSource(const UiDrawSource&) = delete;
    UiDrawSource& operator=(const UiDrawSource&) = delete;

    // Lays out and rebuilds what changed since the last call; allocates nothing when nothing did.
    virtual void PrepareDraw() = 0;
    // The camera whose view draws this canvas; null draws it over the finished screen image in pixels.
    virtual const Camera* drawCamera() const = 0;
    // Canvases draw by sorting order (lower first), then plane distance (farther first).
    virtual int drawSortingOrder() const = 0;
    virtual float drawPlaneDistance() const = 0;

    // Canvas local units to world (camera canvases) or to screen pixels (the others).
    const Matrix4& model() const { return model_; }
    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<UiBatch>& batches() const { return batches_; }
    // Changes whenever vertices or batches were rebuilt; unique across sources, like texture versions.
    unsigned version() const { return version_; }

    // Enabled sources, in the order they were enabled.
    static const std::vector<UiDrawSource*>& All();

protected:
    void Register();
    void Unregister();
    // Call after rewriting vertices_ / batches_.
    void MarkRebuilt();

    Matrix4 model_{1.0f};
    std::vector<UiVertex> vertices_;
    std::vector<UiBatch> batches_;

private:
    unsigned version_;
    bool registered_ = false;
};

// True when a draws before b: sorting order, then plane distance (nearer last).
bool UiDrawsBefore(const UiDrawSource* a, const UiDrawSource* b);

}  // namespace rt
