/*
 * Lays out a string and emits its glyph quads, with an optional shadow or outline underneath.
 * PopulateMesh gets a glyph atlas for the current pixel size from Atlas, takes glyph positions
 * from LayoutFor, which reuses the last layout where it can, and adds the quads. Setters that
 * affect glyph placement go through Changed(), which marks both layout and mesh. The default font
 * is shared by all labels and carries a version, against which a label checks the atlas it holds.
 */
#include "platform/ui/text.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_mesh_builder.h"

namespace rt {

namespace {

struct DefaultFont {
    std::string path;
    int faceIndex = 0;
    unsigned version = 0;  // bumped by each change, so labels find their atlas again
};

DefaultFont& Default() {
    static DefaultFont font;
    return font;
}

// Indexed by the enumerator's value when writing and cast back when reading, so the order must
// match TextAnchor.
constexpr std::array<const char*, 9> kAlignmentNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                        "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                        "LowerLeft",  "LowerCenter",  "LowerRight"};

}  // namespace

void Text::SetDefaultFont(std::string path, int faceIndex) {
    // The new value, version included, is built in full before the assignment replaces the old
    // one.
    Default() = {std::move(path), faceIndex, Default().version + 1};
}

void Text::Changed() {
    layoutDirty_ = true;
    SetVerticesDirty();
}

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Changed();
}

void Text::SetFont(std::string path, int faceIndex) {
    fontPath_ = std::move(path);
    fontIndex_ = faceIndex;
    // The reuse test in Atlas compares pixel size and default version but not the path, so the old
    // font's atlas must be dropped here.
    atlas_ = nullptr;
    Changed();
}

void Text::SetFontSize(float units) {
    // Written as a negation so that NaN is refused as well as zero and negative sizes.
    if (!(units > 0.0f)) throw std::invalid_argument("Text: font size must be positive");
    fontSize_ = units;
    Changed();
}

void Text::SetAlignment(TextAnchor alignment) {
    alignment_ = alignment;
    Changed();
}

void Text::SetWrap(bool wrap) {
    wrap_ = wrap;
    Changed();
}

void Text::SetLineSpacing(float lines) {
    lineSpacing_ = lines;
    Changed();
}

void Text::SetEffect(Effect effect, const Color& color, const Vector2& distance) {
    effect_ = effect;
    effectColor_ = color;
    effectDistance_ = distance;
    // Effects do not move glyphs, so the layout is kept and only the mesh is rebuilt.
    SetVerticesDirty();
}

std::string Text::AlignmentName(TextAnchor alignment) {
    return kAlignmentNames[static_cast<std::size_t>(alignment)];
}

std::string Text::EffectName(Effect effect) {
    switch (effect) {
        case Effect::None: return "none";
        case Effect::Outline: return "outline";
        case Effect::Shadow: return "shadow";
    }
    return "none";
}

void Text::ApplyFileNames(const std::string& alignment, const std::string& effect) {
    bool found = false;
    for (std::size_t i = 0; i < kAlignmentNames.size(); ++i) {
        if (alignment == kAlignmentNames[i]) {
            alignment_ = static_cast<TextAnchor>(i);
            found = true;
        }
    }
    if (!found) throw std::invalid_argument("field 'alignment': unknown alignment '" + alignment + "'");
    if (effect == "none") {
        effect_ = Effect::None;
    } else if (effect == "outline") {
        effect_ = Effect::Outline;
    } else if (effect == "shadow") {
        effect_ = Effect::Shadow;
    } else {
        throw std::invalid_argument("field 'effect': expected none, outline or shadow, found '" + effect + "'");
    }
    if (!(fontSize_ > 0.0f)) throw std::invalid_argument("field 'fontSize': must be positive");
    // The font may differ after a load, and Atlas would not notice that by itself.
    atlas_ = nullptr;
    Changed();
}

GlyphAtlas* Text::Atlas(float pixelsPerUnit) {
    // Atlases come in whole pixel sizes: 14.3 units at 2 pixels per unit is 28.6, rounded to 29.
    // The minimum of 1 covers tiny scales.
    int pixels = std::max(1, static_cast<int>(std::lround(fontSize_ * pixelsPerUnit)));
    // Found once per font and size: the lookup builds a key string.
    if (atlas_ != nullptr && atlas_->pixelSize() == pixels && atlasDefaultVersion_ == Default().version) return atlas_;
    const std::string& path = fontPath_.empty() ? Default().path : fontPath_;
    // With neither an own nor a default font there is no atlas, and PopulateMesh then draws
    // nothing.
    if (path.empty()) return nullptr;
    // The face index must come from the same source as the path, as it is meaningful only within
    // that file.
    int index = fontPath_.empty() ? Default().faceIndex : fontIndex_;
    // Only the address is kept, so the atlas has to stay alive while this label uses it.
    atlas_ = &GlyphAtlas::Get(path, index, pixels);
    atlasDefaultVersion_ = Default().version;
    return atlas_;
}

const TextLayout& Text::LayoutFor(float pixelsPerUnit) {
    Rect r = rectTransform()->rect();
    Vector2 size{r.width, r.height};
    if (!layoutDirty_ && size == laidOutSize_ && pixelsPerUnit == laidOutPixelsPerUnit_) return layout_;
    GlyphAtlas* atlas = Atlas(pixelsPerUnit);
    if (atlas == nullptr) {
        // The markers of the last layout are left alone, so another call with the same inputs
        // tries again and succeeds once a font is set.
        layout_.Clear();
        return layout_;
    }
    // The atlas's whole pixel size against the unrounded one: glyph units come out exact.
    float ppu = static_cast<float>(atlas->pixelSize()) / fontSize_;
    layout_.Layout(text_, *atlas, TextLayoutSettings{r, ppu, alignment_, wrap_, lineSpacing_});
    layoutDirty_ = false;
    laidOutSize_ = size;
    laidOutPixelsPerUnit_ = pixelsPerUnit;
    // Counts real layouts; calls answered from the kept one do not raise it.
    ++layoutCount_;
    return layout_;
}

void Text::PopulateMesh(UiMeshBuilder& builder) {
    GlyphAtlas* atlas = Atlas(builder.pixelsPerUnit());
    if (atlas == nullptr || text_.empty()) return;
    const TextLayout& layout = LayoutFor(builder.pixelsPerUnit());
    const Color color = DrawColor();
    // The effect takes the tint but not the label's own colour, while its alpha follows the final
    // one so both fade together: 0.8 with a label alpha of 0.5 gives 0.4.
    const Color effect{effectColor_.r * tint().r, effectColor_.g * tint().g, effectColor_.b * tint().b,
                       effectColor_.a * color.a};
    // Atlas pixels per unit: glyph sizes in units are their bitmap pixels over this.
    const float ppu = static_cast<float>(atlas->pixelSize()) / fontSize_;
    // Pens come from the layout made with the main atlas, while bitmaps and bearings come from the
    // atlas passed in, so outline glyphs line up with the letters they surround.
    auto addGlyphs = [&](GlyphAtlas& from, const Vector2& offset, const Color& c) {
        // No page has this number, so the first glyph drawn always sets the texture.
        int page = -1;
        for (const LaidGlyph& laid : layout.glyphs()) {
            const GlyphAtlas::Glyph* glyph = &from.Find(laid.codepoint);
            // A glyph on no page has nothing to draw. Later pens are already fixed, so its space
            // remains.
            if (glyph->page < 0) continue;
            // The texture is set only when the page changes from one drawn glyph to the next.
            if (glyph->page != page) {
                page = glyph->page;
                builder.SetTexture(from.pages()[static_cast<std::size_t>(page)], material().get());
            }
            // The bearing leads from the pen to the glyph's top left, so the height is subtracted
            // to reach the bottom. At 2 pixels per unit, bearing (2, 20) and size (16, 24) span
            // from (1, -2) to (9, 10) around the pen.
            Vector2 min = laid.pen + offset + Vector2{glyph->bearing.x, glyph->bearing.y - glyph->size.y} / ppu;
            builder.AddPixelQuad(min, min + glyph->size / ppu, glyph->uvMin, glyph->uvMax, c);
        }
    };
    // Effects are added before the letters so that the letters lie on top.
    if (effect_ == Effect::Shadow) addGlyphs(*atlas, effectDistance_, effect);
    if (effect_ == Effect::Outline) {
        // The glyphs grown by the outline width, rasterised once into an atlas of their own.
        int outline = std::max(1, static_cast<int>(std::lround(std::abs(effectDistance_.x) * builder.pixelsPerUnit())));
        // Fetched again only when the size, width or face differs; faces are compared by address.
        // The width uses just the x distance, without its sign: 1.5 units at 2 pixels per unit is
        // 3 pixels.
        if (outlineAtlas_ == nullptr || outlineAtlas_->pixelSize() != atlas->pixelSize() ||
            outlineAtlas_->outlinePixels() != outline || &outlineAtlas_->face() != &atlas->face()) {
            outlineAtlas_ = &GlyphAtlas::Get(atlas->face().path(), atlas->face().faceIndex(), atlas->pixelSize(), outline);
        }
        addGlyphs(*outlineAtlas_, {0, 0}, effect);
    }
    addGlyphs(*atlas, {0, 0}, color);
}

}  // namespace rt
