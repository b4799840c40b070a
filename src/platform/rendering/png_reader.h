#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/rendering/texture_2d.h"

namespace rt {

// The largest image DecodePng accepts on either side (pixels): a UI sprite or atlas page is far
// smaller, and the cap keeps a damaged size field from asking for gigabytes.
inline constexpr int kMaxPngSide = 4096;

// Decodes a whole PNG file's bytes into an RGBA8 texture named `name` (greyscale, palette and RGB
// images are expanded; alpha stays straight). Throws std::runtime_error naming `name` when the bytes
// are not a PNG, are damaged, or the image is larger than kMaxPngSide on a side.
std::shared_ptr<Texture2D> DecodePng(std::string_view bytes, std::string name);

}  // namespace rt
