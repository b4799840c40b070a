#include "platform/ui/ui_mesh_builder.h"

#include <cmath>

#include "platform/ui/text/glyph_pages.h"

namespace rt {

UiMeshBuilder::UiMeshBuilder(std::vector<UiVertex>& vertices, std::vector<UiBatch>& batches,
                             std::vector<Vector4>& uv2, float pixelsPerUnit, const Vector2& canvasPixelSize)
    : vertices_(vertices),
      uv2_(uv2),
      batches_(batches),
      pixelsPerUnit_(pixelsPerUnit),
      halfPixelSize_(canvasPixelSize * 0.5f) {}

void UiMeshBuilder::BeginGraphic(const Matrix4& localToCanvas) {
    graphicFirstVertex_ = vertices_.size();
    localToCanvas_ = localToCanvas;
    // Unit x and y axes, no rotation: glyph corners can go to whole pixels without distortion.
    constexpr float kEpsilon = 1e-4f;
    axisAligned_ = std::abs(localToCanvas[0][0] - 1.0f) < kEpsilon && std::abs(localToCanvas[1][1] - 1.0f) < kEpsilon &&
                   std::abs(localToCanvas[0][1]) < kEpsilon && std::abs(localToCanvas[1][0]) < kEpsilon;
}

void UiMeshBuilder::SetTexture(const std::shared_ptr<const Texture2D>& texture, const Material* material) {
    // Untextured quads sample the glyph pages' opaque block, so they batch with the text around them.
    white_ = texture == nullptr;
    texture_ = white_ ? GlyphPages::Get().whitePage() : texture;
    material_ = material;
}

void UiMeshBuilder::AddQuad(const Vector2& min, const Vector2& max, const Vector2& uvMin, const Vector2& uvMax,
                            const Color& color) {
    if (color.a <= 0.0f) return;  // invisible (a touch panel, a faded-out image): nothing to blend
    const auto quadIndex = static_cast<std::uint32_t>(vertices_.size() / 4);
    if (batches_.empty() || batches_.back().texture != texture_ || batches_.back().material != material_) {
        batches_.push_back(UiBatch{texture_, material_, quadIndex, 0});
    }
    ++batches_.back().quadCount;
    const Vector2 uv0 = white_ ? GlyphPages::Get().whiteUv() : uvMin;
    const Vector2 uv1 = white_ ? uv0 : uvMax;
    auto corner = [this](float x, float y) {
        Vector4 p = localToCanvas_ * Vector4(x, y, 0.0f, 1.0f);
        return Vector2{p.x, p.y};
    };
    // Lower left, upper left, upper right, lower right: triangles (0, 1, 2) and (0, 2, 3).
    vertices_.push_back({corner(min.x, min.y), {uv0.x, uv0.y}, color});
    vertices_.push_back({corner(min.x, max.y), {uv0.x, uv1.y}, color});
    vertices_.push_back({corner(max.x, max.y), {uv1.x, uv1.y}, color});
    vertices_.push_back({corner(max.x, min.y), {uv1.x, uv0.y}, color});
    uv2_.resize(vertices_.size(), Vector4{0, 0, 0, 0});
}

void UiMeshBuilder::AddPixelQuad(const Vector2& min, const Vector2& max, const Vector2& uvMin, const Vector2& uvMax,
                                 const Color& color) {
    if (!axisAligned_ || pixelsPerUnit_ <= 0.0f) {
        AddQuad(min, max, uvMin, uvMax, color);
        return;
    }
    Vector4 canvasMin = localToCanvas_ * Vector4(min.x, min.y, 0.0f, 1.0f);
    // Canvas units to pixels from the canvas's lower-left corner, rounded, and back.
    auto snap = [this](float units, float halfPixels) {
        return (std::round(units * pixelsPerUnit_ + halfPixels) - halfPixels) / pixelsPerUnit_;
    };
    Vector2 shift{snap(canvasMin.x, halfPixelSize_.x) - canvasMin.x, snap(canvasMin.y, halfPixelSize_.y) - canvasMin.y};
    AddQuad(min + shift, max + shift, uvMin, uvMax, color);
}

}  // namespace rt
