#include "platform/ui/text/glyph_atlas.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <tuple>

namespace rt {

namespace {

// Empty pixels around each glyph, so bilinear sampling never reads a neighbour.
constexpr int kPadding = 1;

}  // namespace

GlyphAtlas& GlyphAtlas::Get(const std::string& fontPath, int faceIndex, int pixelSize) {
    static std::map<std::tuple<std::string, int, int>, std::unique_ptr<GlyphAtlas>> atlases;
    auto key = std::make_tuple(fontPath, faceIndex, pixelSize);
    auto found = atlases.find(key);
    if (found != atlases.end()) return *found->second;
    std::unique_ptr<GlyphAtlas> atlas(new GlyphAtlas(FontFace::Get(fontPath, faceIndex), pixelSize));
    return *atlases.emplace(std::move(key), std::move(atlas)).first->second;
}

GlyphAtlas::GlyphAtlas(FontFace& face, int pixelSize)
    : face_(face), pixelSize_(pixelSize), metrics_(face.Metrics(pixelSize)) {}

const GlyphAtlas::Glyph& GlyphAtlas::Find(char32_t codepoint) {
    auto found = glyphs_.find(codepoint);
    if (found != glyphs_.end()) return found->second;
    Glyph glyph;
    glyph.index = face_.GlyphIndex(codepoint);
    if (face_.Rasterize(glyph.index, pixelSize_, scratch_)) {
        ++rasterized_;
        glyph.advance = scratch_.advance;
        glyph.bearing = {scratch_.bearingX, scratch_.bearingY};
        glyph.size = {static_cast<float>(scratch_.width), static_cast<float>(scratch_.height)};
        if (scratch_.width > 0 && scratch_.height > 0) Place(scratch_, glyph);
    }
    return glyphs_.emplace(codepoint, glyph).first->second;
}

float GlyphAtlas::Kerning(const Glyph& left, const Glyph& right) {
    return face_.Kerning(left.index, right.index, pixelSize_);
}

void GlyphAtlas::Place(const FontFace::Bitmap& bitmap, Glyph& glyph) {
    const int w = bitmap.width + kPadding * 2;
    const int h = bitmap.height + kPadding * 2;
    if (w > kPageSize || h > kPageSize) return;  // larger than a page: not drawn
    if (!pages_.empty() && shelfX_ + w > kPageSize) {  // next shelf
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (pages_.empty() || shelfY_ + h > kPageSize) {
        pages_.push_back(std::make_shared<Texture2D>(
            kPageSize, kPageSize,
            fmt::format("Glyphs {0}#{1} {2}px page {3}", face_.path(), face_.faceIndex(), pixelSize_, pages_.size())));
        // White everywhere; the glyphs live in alpha.
        auto& pixels = pages_.back()->mutablePixels();
        for (std::size_t i = 0; i < pixels.size(); i += 4) pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
        shelfX_ = shelfY_ = shelfHeight_ = 0;
    }
    Texture2D& page = *pages_.back();
    auto& pixels = page.mutablePixels();
    const int x0 = shelfX_ + kPadding;
    const int y0 = shelfY_ + kPadding;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            std::size_t at = (static_cast<std::size_t>(y0 + y) * kPageSize + static_cast<std::size_t>(x0 + x)) * 4 + 3;
            pixels[at] = bitmap.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.width) +
                                         static_cast<std::size_t>(x)];
        }
    }
    page.MarkChanged();
    glyph.page = static_cast<int>(pages_.size()) - 1;
    constexpr auto kSize = static_cast<float>(kPageSize);
    glyph.uvMin = {static_cast<float>(x0) / kSize, static_cast<float>(y0 + bitmap.height) / kSize};
    glyph.uvMax = {static_cast<float>(x0 + bitmap.width) / kSize, static_cast<float>(y0) / kSize};
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
}

}  // namespace rt
