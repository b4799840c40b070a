#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {

// One face of a font file, opened with FreeType once per (file, face index) and kept for the
// process (faces of a .ttc collection are told apart by index). Sizes are pixels; metrics come out in
// pixels as floats. Main thread only.
class LoadedFont {
public:
    struct Bitmap {
        int width = 0;
        int height = 0;
        float bearingX = 0;  // from the pen to the bitmap's left edge
        float bearingY = 0;  // from the baseline up to the bitmap's top row
        float advance = 0;   // pen movement
        std::vector<std::uint8_t> coverage;  // width * height, rows from the top
    };
    struct LineMetrics {
        float ascender = 0;   // above the baseline
        float descender = 0;  // below it, negative
        float lineHeight = 0;
    };

    // The face, opened on first use. Throws std::runtime_error naming the file when FreeType cannot
    // open it.
    static LoadedFont& Get(const std::string& path, int faceIndex = 0);

    ~LoadedFont();
    LoadedFont(const LoadedFont&) = delete;
    LoadedFont& operator=(const LoadedFont&) = delete;

    const std::string& path() const { return path_; }
    int faceIndex() const { return faceIndex_; }

    // 0 when the face has no glyph for the code point.
    std::uint32_t GlyphIndex(char32_t codepoint) const;
    LineMetrics Metrics(int pixelSize);
    // Horizontal kerning between two glyphs (pixels, usually negative), 0 without kerning data.
    float Kerning(std::uint32_t left, std::uint32_t right, int pixelSize);
    // Renders the glyph anti-aliased into `out`; with an outline radius > 0, the glyph grown by that
    // many pixels (round joins), for an outline drawn under the plain glyph. False when FreeType fails.
    bool Rasterize(std::uint32_t glyphIndex, int pixelSize, int outlinePixels, Bitmap& out);

private:
    LoadedFont(std::string path, int faceIndex);
    void SetSize(int pixelSize);

    std::string path_;
    int faceIndex_;
    void* face_ = nullptr;     // FT_Face
    void* stroker_ = nullptr;  // FT_Stroker, made on the first outline
    int currentSize_ = 0;
    bool hasKerning_ = false;
};

}  // namespace rt
