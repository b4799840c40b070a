/*
 * Turns a sprite, or a plain colour, into the quads of a UI image. PopulateMesh picks the shape:
 * nine cells for a sliced sprite with a border, one cut quad for a filled image, one full quad
 * otherwise. Setters mark the mesh changed, and ApplyFileFields goes through them so that loaded
 * values follow the same rules. The sprite loader is a single function shared by all images.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_mesh_builder.h"

namespace rt {

namespace {

Image::SpriteLoader& Loader() {
    static Image::SpriteLoader loader;
    return loader;
}

// The sprite's corners in texture coordinates: lower left (u, v down from the top) and upper right.
void SpriteUv(const Sprite* sprite, Vector2& uvMin, Vector2& uvMax) {
    // Without a texture the whole 0..1 range is used, with v running downwards as for real
    // sprites.
    if (sprite == nullptr || !sprite->texture) {
        uvMin = {0, 1};
        uvMax = {1, 0};
        return;
    }
    const auto w = static_cast<float>(sprite->texture->width());
    const auto h = static_cast<float>(sprite->texture->height());
    const Rect& r = sprite->rect;
    // Pixel rows count from the top, so the lower edge has the larger v. For a 64x64 texture and a
    // 32x16 sprite at (16, 0), the corners are (0.25, 0.25) and (0.75, 0).
    uvMin = {r.x / w, (r.y + r.height) / h};
    uvMax = {(r.x + r.width) / w, r.y / h};
}

}  // namespace

void Image::SetSpriteLoader(SpriteLoader loader) {
    Loader() = std::move(loader);
}

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    // Pointers are compared, not contents: an edit inside the same Sprite object goes unnoticed
    // here.
    if (sprite == sprite_) return;
    sprite_ = std::move(sprite);
    SetVerticesDirty();
}

void Image::SetType(Type type) {
    type_ = type;
    SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
    // Clamped before the comparison, so 1.5 on an already full bar becomes 1 and causes no
    // rebuild.
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount == fillAmount_) return;
    fillAmount_ = amount;
    SetVerticesDirty();
}

void Image::SetFillOrigin(FillOrigin origin) {
    fillOrigin_ = origin;
    SetVerticesDirty();
}

void Image::SetNativeSize() {
    if (!sprite_ || rectTransform() == nullptr) return;
    // A zero or negative scale counts as 1 to avoid a bad division. At 100 pixels per unit a
    // 200x100 sprite gives a size delta of (2, 1).
    float ppu = sprite_->pixelsPerUnit > 0.0f ? sprite_->pixelsPerUnit : 1.0f;
    rectTransform()->SetSizeDelta({sprite_->rect.width / ppu, sprite_->rect.height / ppu});
}

std::string Image::TypeName(Type type) {
    switch (type) {
        case Type::Simple: return "simple";
        case Type::Sliced: return "sliced";
        case Type::Filled: return "filled";
    }
    return "simple";
}

void Image::ApplyFileFields(const std::string& spritePath, const std::string& type, const std::string& origin) {
    if (type == "simple") {
        SetType(Type::Simple);
    } else if (type == "sliced") {
        SetType(Type::Sliced);
    } else if (type == "filled") {
        SetType(Type::Filled);
    } else {
        throw std::invalid_argument("field 'type': expected simple, sliced or filled, found '" + type + "'");
    }
    if (origin != "left" && origin != "right")
        throw std::invalid_argument("field 'fillOrigin': expected left or right, found '" + origin + "'");
    SetFillOrigin(origin == "left" ? FillOrigin::Left : FillOrigin::Right);
    // VisitFields lets the visitor write fillAmount_ directly, so the value is passed through the
    // setter to clamp it.
    SetFillAmount(fillAmount_);
    // An empty path keeps the current sprite and needs no loader.
    if (spritePath.empty()) return;
    SetSprite(LoadSprite("sprite", spritePath));
}

std::shared_ptr<Sprite> Image::LoadSprite(std::string_view field, const std::string& spritePath) {
    const std::string name(field);
    // Calling an empty std::function would throw bad_function_call, which names neither the field
    // nor the path.
    if (!Loader()) throw std::invalid_argument("field '" + name + "': no sprite loader for '" + spritePath + "'");
    std::shared_ptr<Sprite> sprite = Loader()(spritePath);
    if (!sprite) throw std::invalid_argument("field '" + name + "': no sprite '" + spritePath + "'");
    return sprite;
}

void Image::PopulateMesh(UiMeshBuilder& builder) {
    Rect r = rectTransform()->rect();
    builder.SetTexture(sprite_ ? sprite_->texture : nullptr, material().get());
    const Color color = DrawColor();
    // A sliced image without a texture or border has nothing to keep unstretched and falls through
    // to the single quad.
    bool bordered = sprite_ && sprite_->texture && sprite_->border != Vector4(0, 0, 0, 0);
    if (type_ == Type::Sliced && bordered) {
        AddSliced(builder, r, color);
    } else if (type_ == Type::Filled) {
        AddFilled(builder, r, color);
    } else {
        Vector2 uvMin, uvMax;
        SpriteUv(sprite_.get(), uvMin, uvMax);
        builder.AddQuad({r.x, r.y}, {r.x + r.width, r.y + r.height}, uvMin, uvMax, color);
    }
}

void Image::AddFilled(UiMeshBuilder& builder, const Rect& r, const Color& color) {
    // An empty bar adds no quad at all, rather than one of zero width.
    if (fillAmount_ <= 0.0f) return;
    Vector2 uvMin, uvMax;
    SpriteUv(sprite_.get(), uvMin, uvMax);
    float x0 = r.x, x1 = r.x + r.width;
    float u0 = uvMin.x, u1 = uvMax.x;
    // Position and u are cut by the same fraction, so the texture is cropped, not squeezed. With x
    // 0, width 200 and amount 0.25, Left covers 0 to 50 and Right covers 150 to 200.
    if (fillOrigin_ == FillOrigin::Left) {
        x1 = r.x + r.width * fillAmount_;
        u1 = u0 + (uvMax.x - uvMin.x) * fillAmount_;
    } else {
        x0 = x1 - r.width * fillAmount_;
        u0 = u1 - (uvMax.x - uvMin.x) * fillAmount_;
    }
    builder.AddQuad({x0, r.y}, {x1, r.y + r.height}, {u0, uvMin.y}, {u1, uvMax.y}, color);
}

// Draws the sprite as a 3x3 grid: corners keep their size, edges stretch one way and the middle
// both ways. The sprite and its texture must be non-null, which PopulateMesh has checked.
void Image::AddSliced(UiMeshBuilder& builder, const Rect& r, const Color& color) {
    const Sprite& s = *sprite_;
    const float ppu = s.pixelsPerUnit > 0.0f ? s.pixelsPerUnit : 1.0f;
    // Border in units (left, bottom, right, top), shrunk to fit a rectangle smaller than both borders.
    Vector4 border = s.border / ppu;
    // Each axis shrinks on its own. Borders of 30 and 30 in a width of 40 are scaled by 40/60 to
    // 20 and 20, leaving a middle column of no width. The test for a positive sum keeps the
    // divisor above zero.
    float sx = border.x + border.z > r.width && border.x + border.z > 0 ? r.width / (border.x + border.z) : 1.0f;
    float sy = border.y + border.w > r.height && border.y + border.w > 0 ? r.height / (border.y + border.w) : 1.0f;
    border.x *= sx;
    border.z *= sx;
    border.y *= sy;
    border.w *= sy;
    const float xs[4] = {r.x, r.x + border.x, r.x + r.width - border.z, r.x + r.width};
    const float ys[4] = {r.y, r.y + border.y, r.y + r.height - border.w, r.y + r.height};
    const auto tw = static_cast<float>(s.texture->width());
    const auto th = static_cast<float>(s.texture->height());
    // Texture rows count from the top: the sprite's bottom edge has the largest v.
    const float us[4] = {s.rect.x / tw, (s.rect.x + s.border.x) / tw, (s.rect.x + s.rect.width - s.border.z) / tw,
                         (s.rect.x + s.rect.width) / tw};
    // Texture cuts use the border in pixels, before any shrinking, so a shrunk border still shows
    // its whole artwork. border.y is the bottom and border.w the top.
    const float vs[4] = {(s.rect.y + s.rect.height) / th, (s.rect.y + s.rect.height - s.border.y) / th,
                         (s.rect.y + s.border.w) / th, s.rect.y / th};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // Cells without area are skipped, such as the left column of a sprite with no left
            // border or a middle squeezed to nothing.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            builder.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color);
        }
    }
}

}  // namespace rt
