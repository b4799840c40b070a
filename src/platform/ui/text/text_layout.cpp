/*
 * Turns a UTF-8 string into placed glyph quads. Layout decodes the text, lets BreakLines cut it
 * into measured ranges, then walks the lines from the top, placing glyphs at a moving pen.
 * Positions are computed in pixels with y up and divided by the pixels per unit at the end.
 * Measuring, breaking and placing add up the same advances and kerning, so they must be changed
 * together.
 */
#include "platform/ui/text/text_layout.h"

#include <cmath>

#include "platform/ui/text/utf8_codepoints.h"

namespace rt {

namespace {

bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

}  // namespace

float TextLayout::Advance(GlyphAtlas& atlas, std::size_t first, std::size_t end) {
    float width = 0;
    const GlyphAtlas::Glyph* previous = nullptr;
    for (std::size_t i = first; i < end; ++i) {
        const GlyphAtlas::Glyph& glyph = atlas.Find(codepoints_[i]);
        if (previous != nullptr) width += atlas.Kerning(*previous, glyph);
        width += glyph.advance;
        previous = &glyph;
    }
    return width;
}

void TextLayout::BreakLines(GlyphAtlas& atlas, float maxWidth, bool wrap) {
    lines_.clear();
    std::size_t start = 0;
    const std::size_t count = codepoints_.size();
    // `<=` gives empty text one line, and text ending in a newline an empty last line: "a" plus a
    // newline has count 2, and start reaches 2 for a second pass. Layout relies on at least one
    // line when it subtracts 1 from the line count.
    while (start <= count) {
        std::size_t end = start;
        while (end < count && codepoints_[end] != U'\n') ++end;
        // [start, end) is one paragraph; wrap it into lines.
        std::size_t lineStart = start;
        while (true) {
            float width = Advance(atlas, lineStart, end);
            // A lone code point is accepted even when it is too wide, since no cut could shorten
            // it.
            if (!wrap || width <= maxWidth || end - lineStart <= 1) {
                lines_.push_back({lineStart, end, width});
                break;
            }
            // The longest head that fits, cut after a space or between CJK characters.
            std::size_t cut = lineStart;
            float pen = 0;
            const GlyphAtlas::Glyph* previous = nullptr;
            std::size_t lastBreak = lineStart;
            for (std::size_t i = lineStart; i < end; ++i) {
                const GlyphAtlas::Glyph& glyph = atlas.Find(codepoints_[i]);
                float next = pen + glyph.advance + (previous != nullptr ? atlas.Kerning(*previous, glyph) : 0.0f);
                // The test on i keeps at least one code point on the line, so a cut made here
                // moves lineStart forward.
                if (next > maxWidth && i > lineStart) {
                    cut = i;
                    break;
                }
                pen = next;
                previous = &glyph;
                if (codepoints_[i] == U' ') lastBreak = i + 1;
                if (i + 1 < end && (IsCjk(codepoints_[i]) || IsCjk(codepoints_[i + 1]))) lastBreak = i + 1;
            }
            // With glyphs 10 wide, no kerning and maxWidth 45, "ab cdef" overflows at i = 4 with
            // lastBreak 3, so "ab" is shown and "cdef" starts the next line. "abcdef" has no
            // break, so it is split at cut = 4.
            std::size_t lineEnd = lastBreak > lineStart ? lastBreak : cut;
            std::size_t shown = lineEnd;
            while (shown > lineStart && codepoints_[shown - 1] == U' ') --shown;  // trailing spaces hang
            // Measured without the hanging spaces, so they do not shift a centred or right-aligned
            // line.
            lines_.push_back({lineStart, shown, Advance(atlas, lineStart, shown)});
            lineStart = lineEnd;
        }
        start = end + 1;
    }
}

void TextLayout::Layout(std::string_view text, GlyphAtlas& atlas, const TextLayoutSettings& settings) {
    DecodeUtf8(text, codepoints_);
    glyphs_.clear();
    const float ppu = settings.pixelsPerUnit > 0.0f ? settings.pixelsPerUnit : 1.0f;
    BreakLines(atlas, settings.rect.width * ppu, settings.wrap);

    const LoadedFont::LineMetrics& metrics = atlas.metrics();
    const float lineHeight = metrics.lineHeight * settings.lineSpacing;
    // Block height: the first line's ascent and descent, plus one line height for each further line.
    const float blockHeight = (metrics.ascender - metrics.descender) + lineHeight * static_cast<float>(lines_.size() - 1);
    // Relies on the order of TextAnchor, three columns to a row: LowerCenter is 7, so column 1 and
    // row 2.
    const int column = static_cast<int>(settings.alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(settings.alignment) / 3;     // 0 top, 1 middle, 2 bottom
    const float rectTop = (settings.rect.y + settings.rect.height) * ppu;
    const float rectHeight = settings.rect.height * ppu;
    float blockTop = rectTop;
    // With rectTop 100, rectHeight 100 and blockHeight 60, the middle row starts at 80 and the
    // bottom row at 60. A block taller than the rectangle makes the difference negative and sticks
    // out above the top.
    if (row == 1) blockTop = rectTop - (rectHeight - blockHeight) * 0.5f;
    if (row == 2) blockTop = rectTop - (rectHeight - blockHeight);
    // Baselines on whole pixels, so glyphs rasterised on the pixel grid stay sharp.
    float baseline = std::round(blockTop - metrics.ascender);

    float widest = 0;
    for (const Line& line : lines_) {
        widest = std::max(widest, line.width);
        float pen = settings.rect.x * ppu;
        const float spare = settings.rect.width * ppu - line.width;
        if (column == 1) pen += spare * 0.5f;
        if (column == 2) pen += spare;
        pen = std::round(pen);
        const GlyphAtlas::Glyph* previous = nullptr;
        for (std::size_t i = line.first; i < line.end; ++i) {
            const GlyphAtlas::Glyph& glyph = atlas.Find(codepoints_[i]);
            if (previous != nullptr) pen += atlas.Kerning(*previous, glyph);
            if (glyph.page >= 0) {
                // Only the drawn origin is rounded; the pen keeps its fraction, so rounding errors
                // do not add up along the line.
                Vector2 origin{std::round(pen), baseline};
                Vector2 min{origin.x + glyph.bearing.x, baseline + glyph.bearing.y - glyph.size.y};
                glyphs_.push_back({codepoints_[i], origin / ppu, min / ppu, (min + glyph.size) / ppu, glyph.uvMin,
                                   glyph.uvMax, glyph.page});
            }
            pen += glyph.advance;
            previous = &glyph;
        }
        // A whole-pixel step keeps the following baselines on the pixel grid; blockHeight uses the
        // unrounded line height, so the two can differ slightly.
        baseline -= std::round(lineHeight);
    }
    size_ = Vector2{widest, blockHeight} / ppu;
}

}  // namespace rt
