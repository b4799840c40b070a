#pragma once

#include <memory>
#include <vector>

#include "platform/engine/math.h"
#include "platform/rendering/ui_draw_list.h"

namespace rt {

// Appends one canvas's quads while it rebuilds: each graphic sets its matrix (its local space to the
// canvas's) and then adds quads in its own local units; runs of one texture and material become one
// batch. Text snaps glyphs to whole screen pixels through SnapToPixel.
//
// Every vertex also carries a second texture-coordinate set (uv2, four floats, zero unless a graphic
// sets it) in a list parallel to the vertices, for special shaders; the plain UI shader ignores it.
class UiMeshBuilder {
public:
    UiMeshBuilder(std::vector<UiVertex>& vertices, std::vector<UiBatch>& batches, std::vector<Vector4>& uv2,
                  float pixelsPerUnit, const Vector2& canvasPixelSize);

    // Starts the next graphic: its local-to-canvas matrix.
    void BeginGraphic(const Matrix4& localToCanvas);
    // Texture (null: white, from the glyph pages' opaque block) and material (null: the plain UI one)
    // of the quads that follow.
    void SetTexture(const std::shared_ptr<const Texture2D>& texture, const Material* material);

    // A quad from the lower-left corner `min` to `max` (local units) with texture coordinates from
    // uvMin (at the lower-left corner) to uvMax, in one colour. Fully transparent quads are left out.
    void AddQuad(const Vector2& min, const Vector2& max, const Vector2& uvMin, const Vector2& uvMax,
                 const Color& color);
    // As AddQuad, with the quad moved so that its lower-left corner falls on a whole screen pixel,
    // its size unchanged (glyphs stay as sharp as they were rasterised). Only snaps when the graphic
    // is neither rotated nor scaled against the canvas.
    void AddPixelQuad(const Vector2& min, const Vector2& max, const Vector2& uvMin, const Vector2& uvMax,
                      const Color& color);

    float pixelsPerUnit() const { return pixelsPerUnit_; }

    // The current graphic's vertices so far, in the order its quads added them (4 per quad: lower
    // left, upper left, upper right, lower right). Index 0 is the graphic's first vertex.
    int currentVertexCount() const { return static_cast<int>(vertices_.size() - graphicFirstVertex_); }
    UiVertex& CurrentVertex(int index) { return vertices_.at(graphicFirstVertex_ + static_cast<std::size_t>(index)); }
    Vector4& CurrentUv2(int index) { return uv2_.at(graphicFirstVertex_ + static_cast<std::size_t>(index)); }

private:
    std::vector<UiVertex>& vertices_;
    std::vector<Vector4>& uv2_;
    std::size_t graphicFirstVertex_ = 0;
    std::vector<UiBatch>& batches_;
    float pixelsPerUnit_;
    Vector2 halfPixelSize_;
    Matrix4 localToCanvas_{1.0f};
    bool axisAligned_ = true;
    std::shared_ptr<const Texture2D> texture_;
    bool white_ = false;
    const Material* material_ = nullptr;
};

}  // namespace rt
