#pragma once

#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/text/text_layout.h"

namespace rt {

// A UTF-8 label in its rectangle: font file (and face index for .ttc collections), size in canvas
// units, colour, alignment, optional wrapping, and an outline or a drop shadow in the effect colour
// under the glyphs: for an outline, the glyphs grown by effectDistance.x units (rasterised grown, so a
// label costs two quads per glyph); for a shadow, a copy offset by effectDistance units. Glyphs are rasterised at the size
// they cover on screen (font size times the canvas's scale factor), so text is sharp at any
// resolution. The layout is redone only when the text, font, size, alignment, wrapping or the
// rectangle's size changed; a label without a font (and no default font) draws nothing.
class Text : public Graphic {
public:
    enum class Effect { None, Outline, Shadow };

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    const std::string& fontPath() const { return fontPath_; }
    int fontIndex() const { return fontIndex_; }
    void SetFont(std::string path, int faceIndex = 0);
    float fontSize() const { return fontSize_; }
    void SetFontSize(float units);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment);
    bool wrap() const { return wrap_; }
    void SetWrap(bool wrap);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float lines);
    Effect effect() const { return effect_; }
    Color effectColor() const { return effectColor_; }
    Vector2 effectDistance() const { return effectDistance_; }
    void SetEffect(Effect effect, const Color& color = {0, 0, 0, 1}, const Vector2& distance = {2, -2});

    // The font of labels that name none (the body font, set once by the game).
    static void SetDefaultFont(std::string path, int faceIndex = 0);

    // The current layout (after the last rebuild, or laid out now for `pixelsPerUnit`).
    const TextLayout& LayoutFor(float pixelsPerUnit);
    // Layouts computed so far (tests: a rebuild without a text change lays out nothing).
    int layoutCount() const { return layoutCount_; }

    void PopulateMesh(UiMeshBuilder& builder) override;

    // "alignment": "UpperLeft" ... "LowerRight"; "effect": "none", "outline" or "shadow".
    template <class V>
    void VisitFields(V& v) {
        VisitGraphicFields(v);
        std::string alignment = AlignmentName(alignment_);
        std::string effect = EffectName(effect_);
        v.Field("text", text_);
        v.Field("font", fontPath_);
        v.Field("fontIndex", fontIndex_);
        v.Field("fontSize", fontSize_);
        v.Field("alignment", alignment);
        v.Field("wrap", wrap_);
        v.Field("lineSpacing", lineSpacing_);
        v.Field("effect", effect);
        v.Field("effectColor", effectColor_);
        v.Field("effectDistance", effectDistance_);
        ApplyFileNames(alignment, effect);
    }

private:
    static std::string AlignmentName(TextAnchor alignment);
    static std::string EffectName(Effect effect);
    void ApplyFileNames(const std::string& alignment, const std::string& effect);
    void Changed();
    // Null without a font.
    GlyphAtlas* Atlas(float pixelsPerUnit);

    std::string text_;
    std::string fontPath_;
    int fontIndex_ = 0;
    float fontSize_ = 40.0f;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wrap_ = false;
    float lineSpacing_ = 1.0f;
    Effect effect_ = Effect::None;
    Color effectColor_{0, 0, 0, 1};
    Vector2 effectDistance_{2, -2};

    GlyphAtlas* atlas_ = nullptr;  // of the font and pixel size last drawn; atlases live for the process
    GlyphAtlas* outlineAtlas_ = nullptr;
    unsigned atlasDefaultVersion_ = 0;
    TextLayout layout_;
    bool layoutDirty_ = true;
    Vector2 laidOutSize_{-1, -1};
    float laidOutPixelsPerUnit_ = 0;
    int layoutCount_ = 0;
};

}  // namespace rt
