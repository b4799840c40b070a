#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rt {

// Writes an RGBA8 image (rows from the top, width * height * 4 bytes) as a PNG file. Throws
// std::invalid_argument for a size that does not match the pixels and std::runtime_error naming the
// file when it cannot be written.
void WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height);

}  // namespace rt
