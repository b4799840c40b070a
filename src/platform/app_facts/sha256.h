#pragma once

#include <string>
#include <string_view>

namespace rt {

// SHA-256 of a byte string as 64 lowercase hexadecimal digits (nettle computes it). Used where an
// identifier must be derived from another one without revealing it (the device identifier).
std::string Sha256Hex(std::string_view bytes);

}  // namespace rt
