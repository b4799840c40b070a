/*
 * Looks glyph atlases up by font, face, size and outline radius, and fills each one on demand.
 * Find turns a code point into a face index, has the face rasterise it into a scratch bitmap, and
 * passes the coverage to the shared pages, which answer with a page and texture corners. The
 * finished entry stays in the atlas's table, so a repeated code point costs one lookup.
 */
#include "platform/ui/text/glyph_atlas.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace rt {

GlyphAtlas& GlyphAtlas::Get(const std::string& fontPath, int faceIndex, int pixelSize, int outlinePixels) {
    static std::map<std::tuple<std::string, int, int, int>, std::unique_ptr<GlyphAtlas>> atlases;
    auto key = std::make_tuple(fontPath, faceIndex, pixelSize, outlinePixels);
    auto found = atlases.find(key);
    if (found != atlases.end()) return *found->second;
    std::unique_ptr<GlyphAtlas> atlas(new GlyphAtlas(LoadedFont::Get(fontPath, faceIndex), pixelSize, outlinePixels));
    return *atlases.emplace(std::move(key), std::move(atlas)).first->second;
}

GlyphAtlas::GlyphAtlas(LoadedFont& face, int pixelSize, int outlinePixels)
    : face_(face), pixelSize_(pixelSize), outlinePixels_(outlinePixels), metrics_(face.Metrics(pixelSize)) {}

const GlyphAtlas::Glyph& GlyphAtlas::Find(char32_t codepoint) {
    auto found = glyphs_.find(codepoint);
    if (found != glyphs_.end()) return found->second;
    Glyph glyph;
    glyph.index = face_.GlyphIndex(codepoint);
    // A glyph that fails here keeps page -1 and a zero advance, and is stored below all the same,
    // so it is not tried again.
    if (face_.Rasterize(glyph.index, pixelSize_, outlinePixels_, scratch_)) {
        ++rasterized_;
        glyph.advance = scratch_.advance;
        glyph.bearing = {scratch_.bearingX, scratch_.bearingY};
        glyph.size = {static_cast<float>(scratch_.width), static_cast<float>(scratch_.height)};
        // Larger than a page (never at UI sizes): not drawn.
        if (scratch_.width > 0 && scratch_.height > 0 &&
            !GlyphPages::Get().Place(scratch_.width, scratch_.height, scratch_.coverage, glyph.page, glyph.uvMin,
                                     glyph.uvMax)) {
            glyph.page = -1;
        }
    }
    // An unordered_map keeps its elements in place when it grows, so callers may hold this
    // reference across later Find calls.
    return glyphs_.emplace(codepoint, glyph).first->second;
}

float GlyphAtlas::Kerning(const Glyph& left, const Glyph& right) {
    return face_.Kerning(left.index, right.index, pixelSize_);
}

const std::vector<std::shared_ptr<Texture2D>>& GlyphAtlas::pages() {
    return GlyphPages::Get().pages();
}

}  // namespace rt
