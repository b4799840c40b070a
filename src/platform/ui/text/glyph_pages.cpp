/*
 * Packs glyph bitmaps into shared textures, left to right on shelves. Place pads the bitmap, moves
 * to a new shelf when the row is full and to a new page when the height runs out, then copies the
 * coverage into the alpha channel. The shelf cursor belongs to the last page alone, so space left
 * on earlier pages is not used again.
 */
#include "platform/ui/text/glyph_pages.h"

#include <fmt/format.h>

#include <algorithm>

namespace rt {

namespace {

// Empty pixels around each glyph, so bilinear sampling never reads a neighbour.
constexpr int kPadding = 1;
// The opaque block at the first page's top-left corner.
constexpr int kWhiteBlock = 4;

}  // namespace

GlyphPages& GlyphPages::Get() {
    static GlyphPages pages;
    return pages;
}

void GlyphPages::AddPage() {
    pages_.push_back(std::make_shared<Texture2D>(kPageSize, kPageSize, fmt::format("Glyph page {0}", pages_.size())));
    auto& pixels = pages_.back()->mutablePixels();
    for (std::size_t i = 0; i < pixels.size(); i += 4) pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    if (pages_.size() == 1) {
        for (int y = 0; y < kWhiteBlock; ++y) {
            for (int x = 0; x < kWhiteBlock; ++x) pixels[(static_cast<std::size_t>(y) * kPageSize + x) * 4 + 3] = 255;
        }
        // The first shelf starts beside the opaque block and is at least 5 pixels high (4 + 1), so
        // glyphs on the next shelf start below the block.
        shelfX_ = kWhiteBlock + kPadding;
        shelfHeight_ = kWhiteBlock + kPadding;
    }
    pages_.back()->MarkChanged();
}

const std::shared_ptr<Texture2D>& GlyphPages::whitePage() {
    if (pages_.empty()) AddPage();
    return pages_.front();
}

Vector2 GlyphPages::whiteUv() const {
    // 2 / 1024 is the middle of the 4-pixel block, so bilinear sampling there reads opaque texels
    // on all sides.
    constexpr float kCentre = static_cast<float>(kWhiteBlock) * 0.5f / static_cast<float>(kPageSize);
    return {kCentre, kCentre};
}

bool GlyphPages::Place(int width, int height, const std::vector<std::uint8_t>& coverage, int& page, Vector2& uvMin,
                       Vector2& uvMax) {
    const int w = width + kPadding * 2;
    const int h = height + kPadding * 2;
    if (w > kPageSize || h > kPageSize) return false;
    if (pages_.empty()) AddPage();
    if (shelfX_ + w > kPageSize) {  // next shelf
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    // AddPage resets the shelf cursor, so x0 and y0 must be computed after this check.
    if (shelfY_ + h > kPageSize) AddPage();
    Texture2D& texture = *pages_.back();
    auto& pixels = texture.mutablePixels();
    const int x0 = shelfX_ + kPadding;
    const int y0 = shelfY_ + kPadding;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::size_t at = (static_cast<std::size_t>(y0 + y) * kPageSize + static_cast<std::size_t>(x0 + x)) * 4 + 3;
            pixels[at] = coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
        }
    }
    texture.MarkChanged();
    page = static_cast<int>(pages_.size()) - 1;
    constexpr auto kSize = static_cast<float>(kPageSize);
    // v grows downwards, so the lower edge has the larger value: a glyph 20 high at y0 = 1 gets
    // uvMin.y = 21 / 1024 and uvMax.y = 1 / 1024.
    uvMin = {static_cast<float>(x0) / kSize, static_cast<float>(y0 + height) / kSize};
    uvMax = {static_cast<float>(x0 + width) / kSize, static_cast<float>(y0) / kSize};
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

}  // namespace rt
