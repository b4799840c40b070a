#pragma once

#include <string_view>
#include <vector>

namespace rt {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Appends the code points of UTF-8 text to `out` (cleared first). Each ill-formed sequence (a stray
// continuation byte, an overlong form, a surrogate, a value past U+10FFFF, a sequence cut short)
// becomes one U+FFFD, and decoding goes on after it. Allocates only when `out` must grow.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);

}  // namespace rt
