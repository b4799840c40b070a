/*
 * Checks that a pixel buffer matches its stated size, then has stb encode and write it, turning
 * failures into exceptions.
 */
#include "platform/rendering/gl/png_writer.h"

#include <fmt/format.h>
#include <stb/stb_image_write.h>

#include <stdexcept>

namespace rt {

void WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height) {
    // Multiplied as size_t, since 30000 x 30000 x 4 would overflow an int.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        throw std::invalid_argument(
            fmt::format("cannot write \"{0}\": {1} bytes do not make a {2}x{3} RGBA image", path, rgba.size(),
                        width, height));
    }
    // The stride is width * 4 because rows have no padding.
    if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        throw std::runtime_error(fmt::format("cannot write the PNG file \"{0}\"", path));
    }
}

}  // namespace rt
