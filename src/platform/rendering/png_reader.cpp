/*
 * Turns PNG bytes held in memory into a texture, checking from cheapest to dearest: signature,
 * byte count, header dimensions, then the full decode. A failed check leaves through Fail, which
 * throws with the image's name, so the code after it can rely on what was checked.
 */
#include "platform/rendering/png_reader.h"

#include <fmt/format.h>
#include <stb/stb_image.h>

#include <climits>
#include <cstring>
#include <stdexcept>

namespace rt {

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

[[noreturn]] void Fail(const std::string& name, std::string_view why) {
    throw std::runtime_error(fmt::format("cannot load the image \"{0}\": {1}", name, why));
}

}  // namespace

std::shared_ptr<Texture2D> DecodePng(std::string_view bytes, std::string name) {
    // stb_image reads several formats; assets are PNG only, so anything else is a wrong file.
    if (bytes.size() < sizeof kPngSignature ||
        std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) != 0)
        Fail(name, "it is not a PNG file");
    // stb_image takes the length as an int, so this must precede the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) Fail(name, "the file is too large");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());

    // The header alone first, so an oversized image is refused before its pixels are allocated.
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_memory(data, length, &width, &height, &channels) == 0)
        Fail(name, fmt::format("the PNG is damaged ({0})", stbi_failure_reason()));
    if (width > kMaxPngSide || height > kMaxPngSide)
        Fail(name, fmt::format("{0} x {1} pixels is larger than {2} x {2}", width, height, kMaxPngSide));

    // The final 4 forces RGBA output; channels still reports the file's own count, so it must not
    // be used to size the copy.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (pixels == nullptr) Fail(name, fmt::format("the PNG is damaged ({0})", stbi_failure_reason()));
    auto texture = std::make_shared<Texture2D>(width, height, std::move(name));
    // The texture keeps its own copy, so stb's buffer can be freed straight after.
    std::memcpy(texture->mutablePixels().data(), pixels, texture->mutablePixels().size());
    stbi_image_free(pixels);
    texture->MarkChanged();
    return texture;
}

}  // namespace rt
