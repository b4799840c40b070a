#pragma once

#include <stb/stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

namespace test {

// A PNG file's bytes holding `pixels` (rows from the top, `channels` bytes a pixel).
inline std::string PngBytes(int width, int height, int channels, const std::vector<std::uint8_t>& pixels) {
    std::string bytes;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                       static_cast<std::size_t>(size));
        },
        &bytes, width, height, channels, pixels.data(), width * channels);
    return bytes;
}

// A width x height RGBA PNG of one colour.
inline std::string PlainPng(int width, int height, std::uint8_t r = 255, std::uint8_t g = 255,
                            std::uint8_t b = 255, std::uint8_t a = 255) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = a;
    }
    return PngBytes(width, height, 4, pixels);
}

}  // namespace test
