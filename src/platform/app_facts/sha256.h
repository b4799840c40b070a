#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

// SHA-256 (FIPS 180-4) of a byte string. Used where an identifier must be derived from another one
// without revealing it (the device identifier); not meant for large inputs or secrets.
std::array<std::uint8_t, 32> Sha256(std::string_view bytes);

// The digest as 64 lowercase hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

}  // namespace rt
