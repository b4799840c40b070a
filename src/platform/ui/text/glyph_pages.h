#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/math.h"
#include "platform/rendering/texture_2d.h"

namespace rt {

// The textures every glyph atlas packs into (white RGBA, coverage in alpha), shared by all fonts,
// sizes and outlines so that labels of different sizes batch together. The first page keeps a small
// opaque block for untextured UI quads, which then batch with text too. Pages fill by shelves; a
// full page gets a successor, and nothing placed ever moves. Kept for the process. Main thread only.
class GlyphPages {
public:
    static GlyphPages& Get();

    // Copies a coverage bitmap (width * height bytes, rows from the top) into free space: its page
    // and corners in texture coordinates (lower left: v down from the top). False when it is larger
    // than a page.
    bool Place(int width, int height, const std::vector<std::uint8_t>& coverage, int& page, Vector2& uvMin,
               Vector2& uvMax);

    const std::vector<std::shared_ptr<Texture2D>>& pages() const { return pages_; }
    // The page with the opaque block, and a texture coordinate inside the block.
    const std::shared_ptr<Texture2D>& whitePage();
    Vector2 whiteUv() const;

    static constexpr int kPageSize = 1024;

private:
    GlyphPages() = default;
    void AddPage();

    std::vector<std::shared_ptr<Texture2D>> pages_;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    int shelfX_ = 0;
};

}  // namespace rt
