/*
 * Opens font faces through FreeType and turns glyph indices into metrics, kerning and coverage
 * bitmaps. One library handle and one map of faces live in function statics, made on first use. A
 * face has a single current pixel size, shared by all its users, so each sized query goes through
 * SetSize first. Rasterize then loads the glyph, copies it, grows the copy if an outline is
 * wanted, renders it and packs the rows into the caller's bitmap.
 */
#include "platform/ui/text/loaded_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <fmt/format.h>

#include <map>
#include <stdexcept>
#include <utility>

namespace rt {

namespace {

// If initialisation throws, the static stays unset and the next call tries again. The handle is
// not closed here, so faces destroyed at process exit still have their library.
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) throw std::runtime_error("FreeType could not start");
        return made;
    }();
    return library;
}

std::map<std::pair<std::string, int>, std::unique_ptr<LoadedFont>>& Faces() {
    static std::map<std::pair<std::string, int>, std::unique_ptr<LoadedFont>> faces;
    return faces;
}

FT_Face Ft(void* face) {
    return static_cast<FT_Face>(face);
}

// FreeType's 26.6 fixed point has 64 units to the pixel: 96 becomes 1.5.
float FromFixed(FT_Pos value) {
    return static_cast<float>(value) / 64.0f;
}

}  // namespace

LoadedFont& LoadedFont::Get(const std::string& path, int faceIndex) {
    auto& faces = Faces();
    auto key = std::make_pair(path, faceIndex);
    auto found = faces.find(key);
    if (found != faces.end()) return *found->second;
    // The constructor throws before anything is stored, so a font that failed to open is tried
    // again on the next call.
    std::unique_ptr<LoadedFont> face(new LoadedFont(path, faceIndex));
    return *faces.emplace(std::move(key), std::move(face)).first->second;
}

LoadedFont::LoadedFont(std::string path, int faceIndex) : path_(std::move(path)), faceIndex_(faceIndex) {
    FT_Face face = nullptr;
    if (FT_New_Face(Library(), path_.c_str(), faceIndex, &face) != 0)
        throw std::runtime_error(fmt::format("font {0} (face {1}): FreeType cannot open it", path_, faceIndex));
    face_ = face;
    hasKerning_ = FT_HAS_KERNING(face);
}

LoadedFont::~LoadedFont() {
    if (stroker_ != nullptr) FT_Stroker_Done(static_cast<FT_Stroker>(stroker_));
    FT_Done_Face(Ft(face_));
}

void LoadedFont::SetSize(int pixelSize) {
    if (pixelSize == currentSize_) return;
    FT_Set_Pixel_Sizes(Ft(face_), 0, static_cast<FT_UInt>(pixelSize));
    currentSize_ = pixelSize;
}

std::uint32_t LoadedFont::GlyphIndex(char32_t codepoint) const {
    return FT_Get_Char_Index(Ft(face_), static_cast<FT_ULong>(codepoint));
}

LoadedFont::LineMetrics LoadedFont::Metrics(int pixelSize) {
    SetSize(pixelSize);
    const FT_Size_Metrics& m = Ft(face_)->size->metrics;
    return {FromFixed(m.ascender), FromFixed(m.descender), FromFixed(m.height)};
}

float LoadedFont::Kerning(std::uint32_t left, std::uint32_t right, int pixelSize) {
    if (!hasKerning_ || left == 0 || right == 0) return 0.0f;
    SetSize(pixelSize);
    FT_Vector delta{0, 0};
    // Unfitted values are scaled but not rounded to whole pixels, so a delta of -96 gives -1.5.
    if (FT_Get_Kerning(Ft(face_), left, right, FT_KERNING_UNFITTED, &delta) != 0) return 0.0f;
    return FromFixed(delta.x);
}

bool LoadedFont::Rasterize(std::uint32_t glyphIndex, int pixelSize, int outlinePixels, Bitmap& out) {
    SetSize(pixelSize);
    FT_Face face = Ft(face_);
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_DEFAULT) != 0) return false;
    // Taken before the glyph is grown, so an outline glyph moves the pen as far as the plain one
    // of the same size.
    out.advance = FromFixed(face->glyph->advance.x);
    FT_Glyph glyph = nullptr;
    // A copy separate from the face's glyph slot; past this point it must reach FT_Done_Glyph.
    if (FT_Get_Glyph(face->glyph, &glyph) != 0) return false;
    bool ok = true;
    if (outlinePixels > 0 && glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (stroker_ == nullptr) {
            FT_Stroker stroker = nullptr;
            if (FT_Stroker_New(Library(), &stroker) != 0) ok = false;
            stroker_ = stroker;
        }
        if (ok) {
            auto stroker = static_cast<FT_Stroker>(stroker_);
            // The radius is in 1/64 pixel too: 3 pixels become 192.
            FT_Stroker_Set(stroker, static_cast<FT_Fixed>(outlinePixels) * 64, FT_STROKER_LINECAP_ROUND,
                           FT_STROKER_LINEJOIN_ROUND, 0);
            // The outer border only: the glyph's shape grown by the radius.
            ok = FT_Glyph_StrokeBorder(&glyph, stroker, 0, 1) == 0;
        }
    }
    // On success the last argument frees the source glyph and `glyph` points to the bitmap; on
    // failure it still holds the source. Either way one glyph is left to free below.
    ok = ok && FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0;
    if (ok) {
        const auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
        const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
        out.width = static_cast<int>(bitmap.width);
        out.height = static_cast<int>(bitmap.rows);
        out.bearingX = static_cast<float>(bitmapGlyph->left);
        out.bearingY = static_cast<float>(bitmapGlyph->top);
        out.coverage.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
        // FreeType's rows are `pitch` bytes apart, which may be more than the width, so they are
        // copied one by one to keep the gap out of the coverage.
        for (int y = 0; y < out.height; ++y) {
            const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
            std::copy(row, row + out.width, out.coverage.begin() + static_cast<std::ptrdiff_t>(y) * out.width);
        }
    }
    FT_Done_Glyph(glyph);
    return ok;
}

}  // namespace rt
