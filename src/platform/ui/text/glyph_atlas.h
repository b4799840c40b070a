#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/math.h"
#include "platform/rendering/texture_2d.h"
#include "platform/ui/text/loaded_font.h"
#include "platform/ui/text/glyph_pages.h"

namespace rt {

// The glyphs of one font face at one pixel size, rasterised once on first use into the shared glyph
// pages (GlyphPages). New glyphs (a Chinese text arriving at run time) go into free space of the last
// page, or a new page when it is full; a glyph never moves, so what was laid out stays valid. One atlas per (file, face index, pixel size, outline radius), kept for the
// process; an outline atlas holds the glyphs grown by its radius in pixels.
class GlyphAtlas {
public:
    struct Glyph {
        std::uint32_t index = 0;  // in the face; 0 for a missing glyph (drawn as the face's .notdef)
        int page = -1;            // in GlyphPages; -1: nothing to draw (a space)
        Vector2 uvMin{0, 0};      // lower-left corner (v down from the page's top)
        Vector2 uvMax{0, 0};
        Vector2 size{0, 0};       // bitmap pixels
        Vector2 bearing{0, 0};    // pen to the bitmap's left edge; baseline up to its top
        float advance = 0;        // pixels
    };

    static GlyphAtlas& Get(const std::string& fontPath, int faceIndex, int pixelSize, int outlinePixels = 0);

    LoadedFont& face() { return face_; }
    int pixelSize() const { return pixelSize_; }
    int outlinePixels() const { return outlinePixels_; }
    const LoadedFont::LineMetrics& metrics() const { return metrics_; }

    // The glyph of a code point, rasterised now if this is its first use.
    const Glyph& Find(char32_t codepoint);
    float Kerning(const Glyph& left, const Glyph& right);

    // The shared glyph pages its glyphs' page indices refer to.
    static const std::vector<std::shared_ptr<Texture2D>>& pages();
    // Glyphs rasterised so far (a warm layout adds none).
    int rasterizedCount() const { return rasterized_; }

private:
    GlyphAtlas(LoadedFont& face, int pixelSize, int outlinePixels);

    LoadedFont& face_;
    int pixelSize_;
    int outlinePixels_;
    LoadedFont::LineMetrics metrics_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    LoadedFont::Bitmap scratch_;
    int rasterized_ = 0;
};

}  // namespace rt
