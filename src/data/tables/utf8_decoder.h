#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Table {

// Decodes UTF-8 bytes into a UTF-8 string (utfcpp validates). Well-formed text comes out byte for
// byte; each ill-formed sequence (a stray continuation byte, an overlong form, a surrogate, a code
// point past U+10FFFF, a sequence cut short) becomes one U+FFFD per maximal ill-formed subpart, so
// a table string is always valid UTF-8 for the text renderer.
std::string DecodeUtf8(std::span<const std::uint8_t> bytes);

}  // namespace Table
