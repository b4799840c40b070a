#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/ui/text/glyph_atlas.h"

namespace rt {

// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct TextLayoutSettings {
    Rect rect;                // local units
    float pixelsPerUnit = 1;  // the atlas's pixel size is the font size times this
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = false;        // break lines at spaces (or between any two CJK characters) to fit the width
    float lineSpacing = 1;    // times the font's line height
};

// One glyph placed in local units: its pen point on the baseline, its bitmap's lower-left corner and
// upper-right corner, and its atlas coordinates.
struct LaidGlyph {
    char32_t codepoint = 0;
    Vector2 pen;
    Vector2 min;
    Vector2 max;
    Vector2 uvMin;
    Vector2 uvMax;
    int page = 0;
};

// Lays UTF-8 text out with one atlas: pen advances with kerning, lines broken at '\n' (and by width
// when wrapping), each line aligned, the block aligned vertically by the font's line height.
// Rasterises glyphs not yet in the atlas; reuses the vectors it is given, so a warm layout allocates
// nothing.
class TextLayout {
public:
    void Layout(std::string_view text, GlyphAtlas& atlas, const TextLayoutSettings& settings);
    // No glyphs (a label without a font).
    void Clear() {
        glyphs_.clear();
        lines_.clear();
        size_ = {0, 0};
    }

    const std::vector<LaidGlyph>& glyphs() const { return glyphs_; }
    int lineCount() const { return static_cast<int>(lines_.size()); }
    // Widest line and the block's height, local units.
    Vector2 size() const { return size_; }

private:
    struct Line {
        std::size_t first;  // in codepoints_
        std::size_t end;
        float width;        // pixels
    };
    void BreakLines(GlyphAtlas& atlas, float maxWidthPixels, bool wrap);
    float Advance(GlyphAtlas& atlas, std::size_t first, std::size_t end);

    std::vector<char32_t> codepoints_;
    std::vector<Line> lines_;
    std::vector<LaidGlyph> glyphs_;
    Vector2 size_{0, 0};
};

}  // namespace rt
