#include "platform/ui/text/utf8_codepoints.h"

#include <utf8.h>

namespace rt {

namespace {

bool IsContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u;
}

// Bytes a lead byte announces (1 for a byte that cannot start a sequence).
int AnnouncedLength(char lead) {
    const auto byte = static_cast<unsigned char>(lead);
    if (byte >= 0xC2 && byte <= 0xDF) return 2;
    if (byte >= 0xE0 && byte <= 0xEF) return 3;
    if (byte >= 0xF0 && byte <= 0xF4) return 4;
    return 1;
}

}  // namespace

void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    auto at = text.begin();
    const auto end = text.end();
    while (at != end) {
        // utfcpp finds where the well-formed run stops and decodes it.
        const auto invalid = utf8::find_invalid(at, end);
        while (at != invalid) out.push_back(static_cast<char32_t>(utf8::unchecked::next(at)));
        if (invalid == end) break;
        // One replacement for the rejected sequence: its lead and the continuation bytes it announced.
        out.push_back(kReplacementCharacter);
        const int length = AnnouncedLength(*at);
        ++at;
        for (int taken = 1; taken < length && at != end && IsContinuation(*at); ++taken) ++at;
    }
}

}  // namespace rt
