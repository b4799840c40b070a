#include "data/tables/utf8_decoder.h"

#include <utf8.h>

#include <algorithm>
#include <array>
#include <cstddef>

namespace Table {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";

// Length of the maximal ill-formed subpart at the start of `rest`, where utfcpp rejects a sequence:
// the longest prefix that some well-formed sequence begins with, else one byte. utfcpp's own
// replace_invalid marks a rejected sequence and the continuation bytes after it only once, which
// would merge an overlong form or a surrogate into one U+FFFD. A prefix of two or three bytes
// begins a well-formed sequence exactly when continuation bytes (0x80) complete it into one: only
// the second byte of a sequence has a narrower range than 80..BF.
std::size_t IllFormedLength(std::span<const std::uint8_t> rest) {
    for (std::size_t prefix = std::min<std::size_t>(rest.size(), 3); prefix >= 2; --prefix) {
        std::array<std::uint8_t, 4> probe{0x80, 0x80, 0x80, 0x80};
        std::copy_n(rest.begin(), prefix, probe.begin());
        if (utf8::find_invalid(probe.begin(), probe.end()) != probe.begin()) return prefix;
    }
    return 1;
}

}  // namespace

std::string DecodeUtf8(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve(bytes.size());
    auto at = bytes.begin();
    while (at != bytes.end()) {
        const auto invalid = utf8::find_invalid(at, bytes.end());
        text.append(at, invalid);
        if (invalid == bytes.end()) break;
        text.append(kReplacement);
        at = invalid + static_cast<std::ptrdiff_t>(IllFormedLength({invalid, bytes.end()}));
    }
    return text;
}

}  // namespace Table
