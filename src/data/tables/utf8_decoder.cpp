#include "data/tables/utf8_decoder.h"

#include <cstddef>

namespace Table {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";

// What a lead byte promises: how many continuation bytes follow and the range the first of them
// must lie in (narrower than 80..BF where that rules out overlong forms, surrogates and values
// past U+10FFFF). `continuations` 0 marks a byte that cannot start a sequence.
struct LeadByte {
    int continuations = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
};

LeadByte Classify(std::uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return {1};
    if (lead == 0xE0) return {2, 0xA0, 0xBF};
    if (lead == 0xED) return {2, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF) return {2};
    if (lead == 0xF0) return {3, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3) return {3};
    if (lead == 0xF4) return {3, 0x80, 0x8F};
    return {};
}

}  // namespace

std::string DecodeUtf8(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::uint8_t lead = bytes[i];
        if (lead < 0x80) {
            text.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        const LeadByte kind = Classify(lead);
        std::size_t end = i + 1;
        bool wellFormed = kind.continuations > 0;
        for (int k = 0; wellFormed && k < kind.continuations; ++k) {
            const std::uint8_t low = k == 0 ? kind.low : std::uint8_t{0x80};
            const std::uint8_t high = k == 0 ? kind.high : std::uint8_t{0xBF};
            if (end >= bytes.size() || bytes[end] < low || bytes[end] > high) {
                wellFormed = false;
            } else {
                ++end;
            }
        }
        if (wellFormed) {
            text.append(reinterpret_cast<const char*>(bytes.data() + i), end - i);
        } else {
            text.append(kReplacement);
        }
        i = end;
    }
    return text;
}

}  // namespace Table
