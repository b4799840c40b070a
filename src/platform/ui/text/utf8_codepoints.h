#pragma once

#include <string_view>
#include <vector>

namespace rt {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Appends the code points of UTF-8 text to `out` (cleared first). Each byte that cannot start a
// sequence (a stray continuation byte, 0xC0, 0xC1, 0xF5 and above) becomes one U+FFFD; so does each
// sequence that is cut short or decodes to a surrogate, an overlong form or a value past U+10FFFF.
// Decoding goes on after it. Allocates only when `out` must grow.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);

}  // namespace rt
