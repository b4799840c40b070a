#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/math.h"
#include "platform/rendering/texture_2d.h"
#include "platform/ui/text/font_face.h"

namespace rt {

// The glyphs of one font face at one pixel size, rasterised once on first use into atlas pages
// (white RGBA textures whose alpha is the coverage). New glyphs (a Chinese text arriving at run time)
// go into free space of the last page, or a new page when it is full; a glyph never moves, so what was
// laid out stays valid. One atlas per (file, face index, pixel size), kept for the process.
class GlyphAtlas {
public:
    struct Glyph {
        std::uint32_t index = 0;  // in the face; 0 for a missing glyph (drawn as the face's .notdef)
        int page = -1;            // -1: nothing to draw (a space)
        Vector2 uvMin{0, 0};      // lower-left corner (v down from the page's top)
        Vector2 uvMax{0, 0};
        Vector2 size{0, 0};       // bitmap pixels
        Vector2 bearing{0, 0};    // pen to the bitmap's left edge; baseline up to its top
        float advance = 0;        // pixels
    };

    static GlyphAtlas& Get(const std::string& fontPath, int faceIndex, int pixelSize);

    FontFace& face() { return face_; }
    int pixelSize() const { return pixelSize_; }
    const FontFace::LineMetrics& metrics() const { return metrics_; }

    // The glyph of a code point, rasterised now if this is its first use.
    const Glyph& Find(char32_t codepoint);
    float Kerning(const Glyph& left, const Glyph& right);

    const std::vector<std::shared_ptr<Texture2D>>& pages() const { return pages_; }
    // Glyphs rasterised so far (a warm layout adds none).
    int rasterizedCount() const { return rasterized_; }

    static constexpr int kPageSize = 1024;

private:
    GlyphAtlas(FontFace& face, int pixelSize);
    void Place(const FontFace::Bitmap& bitmap, Glyph& glyph);

    FontFace& face_;
    int pixelSize_;
    FontFace::LineMetrics metrics_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::vector<std::shared_ptr<Texture2D>> pages_;
    FontFace::Bitmap scratch_;
    // Shelf packing on the last page: the current row's top, its height, the next free x.
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    int shelfX_ = 0;
    int rasterized_ = 0;
};

}  // namespace rt
