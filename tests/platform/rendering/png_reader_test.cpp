/*
 * Feeds encoded PNG bytes to the decoder and checks that accepted images come out as four bytes
 * per pixel, top row first. The bytes are built in memory by test helpers, so no image files are
 * needed. Rejected input must throw a runtime_error whose text contains the image's name.
 */
#include "platform/rendering/png_reader.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/png_bytes.h"

namespace {

TEST(PngReaderTest, DecodesToStraightRgbaRowsFromTheTop) {
    // 2 x 2: opaque red, half-transparent green / transparent blue, white.
    const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 255, 255, 255, 255};
    auto texture = rt::DecodePng(test::PngBytes(2, 2, 4, rgba), "Assets/Game/UI/Sprites/Four.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 2);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_EQ(texture->name(), "Assets/Game/UI/Sprites/Four.png");
    // The colours must come back unmultiplied: green stays 255 beside its alpha of 128, and blue
    // stays 255 at alpha 0, where premultiplying would give 128 and 0.
    EXPECT_EQ(texture->pixels(), rgba);
}

TEST(PngReaderTest, ExpandsGreyAndRgbToOpaqueRgba) {
    struct Case {
        const char* name;
        int channels;
        std::vector<std::uint8_t> pixels;  // one pixel
        std::vector<std::uint8_t> expected;
    };
    const Case cases[] = {
        {"grey", 1, {90}, {90, 90, 90, 255}},
        {"grey and alpha", 2, {90, 40}, {90, 90, 90, 40}},
        {"rgb", 3, {10, 20, 30}, {10, 20, 30, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto texture = rt::DecodePng(test::PngBytes(1, 1, c.channels, c.pixels), c.name);
        EXPECT_EQ(texture->pixels(), c.expected);
    }
}

TEST(PngReaderTest, ABadImageFailsNamingItself) {
    const std::string good = test::PlainPng(8, 8, 10, 20, 30);
    // The overwritten range starts at 41: 8 signature bytes, 25 for the header chunk, then 8 for
    // the length and type of the data chunk. The last 12 bytes are the end chunk and stay intact,
    // so the damage lies in the contents and not in the file's outline.
    std::string damaged = good;
    // Past the signature and the header chunk: the image data's compressed stream.
    for (std::size_t i = 41; i < damaged.size() - 12; ++i) damaged[i] = static_cast<char>(0xA5);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The two cap rows exceed the limit by one on a single side and keep the other at 1, so each
    // tests one dimension and stays small.
    const Case cases[] = {
        {"empty", ""},
        {"not a PNG", "GIF89a this is not a png"},
        {"cut short", good.substr(0, good.size() / 2)},
        {"damaged data", damaged},
        {"wider than the cap", test::PlainPng(rt::kMaxPngSide + 1, 1)},
        {"taller than the cap", test::PlainPng(1, rt::kMaxPngSide + 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("Assets/Game/UI/Sprites/") + c.name + ".png";
        // A try block is used instead of EXPECT_THROW because the message has to be examined too.
        // An exception of another type is not caught here and fails the test.
        try {
            rt::DecodePng(c.bytes, name);
            ADD_FAILURE() << "decoded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
}

// The counterpart to the cap rows above: the limit itself is still allowed.
TEST(PngReaderTest, AnImageAtTheCapLoads) {
    auto texture = rt::DecodePng(test::PlainPng(rt::kMaxPngSide, 1), "wide");
    EXPECT_EQ(texture->width(), rt::kMaxPngSide);
}

}  // namespace
