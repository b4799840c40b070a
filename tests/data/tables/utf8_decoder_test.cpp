/*
 * Runs a table of byte strings through the UTF-8 decoder and compares each result with the
 * expected text, from valid sequences to forbidden lead bytes, overlong forms, surrogates and
 * cut-off sequences.
 */
#include "data/tables/utf8_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "data/tables/byte_reader.h"

namespace {

struct DecodeCase {
    const char* name;
    // A view carries its own length, so the embedded NUL case keeps all three bytes where a plain
    // C string would end after one. In the case past U+10FFFF, F4 can't be followed by 90, so the
    // four bytes are replaced one by one.
    std::string_view bytes;
    std::string_view text;
};

// Each maximal ill-formed subpart becomes one U+FFFD; well-formed text passes unchanged.
const DecodeCase kCases[] = {
    {"ASCII", "Bus01", "Bus01"},
    {"two-, three- and four-byte forms", "\xC3\xBC\xE5\xB7\xB4\xF0\x9F\x9A\x8C", "ü巴🚌"},
    {"highest code point", "\xF4\x8F\xBF\xBF", "\U0010FFFF"},
    {"stray continuation byte", "a\x80z", "a\uFFFDz"},
    {"bytes that never start a sequence", "\xC0\xC1\xF5\xFF", "\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"overlong three-byte form", "\xE0\x80\xAF", "\uFFFD\uFFFD\uFFFD"},
    {"surrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
    {"past U+10FFFF", "\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"sequence cut short by the end", "ok\xF0\x9F\x9A", "ok\uFFFD"},
    {"sequence cut short by ASCII", "\xE5\xB7x", "\uFFFDx"},
    {"embedded NUL kept", std::string_view("a\0b", 3), std::string_view("a\0b", 3)},
};

TEST(Utf8DecoderTest, DecodesWellFormedTextAndReplacesEachIllFormedSubpart) {
    for (const DecodeCase& c : kCases) {
        EXPECT_EQ(Table::DecodeUtf8(Table::AsBytes(c.bytes)), c.text) << c.name;
    }
}

}  // namespace
