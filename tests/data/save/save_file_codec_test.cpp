/*
 * Pins down how SaveFileCodec turns a PersistenceData into bytes and back. Encode yields indented
 * JSON text in editor mode and that text XORed with the device key in device mode; Decode undoes
 * either. Unreadable contents come back as an empty optional, while an empty key in device mode
 * throws. The tests share one sample save and rebuild device bytes with test::Xor, so the codec is
 * not checked against itself.
 */
#include "data/save/save_file_codec.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "save_test_support.h"

namespace Game {
namespace {

// Two realistic keys (device identifiers are 64 hex digits) of different machines.
const std::string kDeviceA = "5f2b9c1e7a3d4e6f8091a2b3c4d5e6f708192a3b4c5d6e7f8091a2b3c4d5e6f7";
const std::string kDeviceB = "c0ffee00deadbeef0123456789abcdeffedcba9876543210aa55aa55aa55aa55";

// Sets each of the 17 members listed in test::SaveMemberOrder. A field added to the save belongs
// here too, or the round trip compares it at its default value alone.
PersistenceData Sample() {
    PersistenceData data;
    // Device decoding replaces this with SaveFileVersion, so the device round trip holds only
    // while that constant is also 1.
    data.dataVersion = 1;
    data.variantVersion = 4;
    data.variantName = "春节版";
    data.totalGameTime = 4000000000u;  // beyond the int32 range on purpose
    data.gameLaunchTimes = 17;
    data.firstLaunchGameUtcTimestamp = 1767225600;
    data.lastLeaveGameUtcTime = 1767312000;
    data.QualityLevel = 2;
    data.isMute = true;
    data.coin = 1234;
    data.level = 3;
    data.currentLevel = 3;
    data.stage = 4;
    data.currentStage = 4;
    data.passLevel = 13;
    data.nowLevelPlayCount = 2;
    data.getCoinCount = -56;
    return data;
}

struct Mode {
    const char* name;
    bool editorMode;
};
constexpr Mode kModes[] = {{"editor", true}, {"device", false}};

TEST(SaveFileCodecTest, RoundTripsEveryFieldInBothModes) {
    const std::vector<std::uint8_t> key = test::KeyOf(kDeviceA);
    for (const Mode& mode : kModes) {
        SCOPED_TRACE(mode.name);
        const std::string bytes = SaveFileCodec::Encode(Sample(), key, mode.editorMode);
        const std::optional<PersistenceData> back = SaveFileCodec::Decode(bytes, key, mode.editorMode);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, Sample());
    }
}

TEST(SaveFileCodecTest, EditorTextIsIndentedJsonAndDeviceBytesAreItXoredWithTheKey) {
    const std::vector<std::uint8_t> key = test::KeyOf(kDeviceA);
    const std::string text = SaveFileCodec::Encode(Sample(), key, true);
    // rfind with position 0 tries a match at the start alone, which makes this a prefix check.
    EXPECT_EQ(text.rfind("{\n    \"dataVersion\": 1,\n    \"variantVersion\": 4,", 0), 0u) << text;

    const std::string scrambled = SaveFileCodec::Encode(Sample(), key, false);
    EXPECT_EQ(scrambled, test::Xor(text, key));
    EXPECT_NE(scrambled, text);
}

TEST(SaveFileCodecTest, MembersFollowTheFieldOrderWithJsonTypes) {
    // ordered_json keeps members in file order; plain nlohmann::json would sort them by name and
    // hide a wrong order.
    const nlohmann::ordered_json json =
        nlohmann::ordered_json::parse(SaveFileCodec::Encode(Sample(), test::KeyOf(kDeviceA), true));
    std::vector<std::string> names;
    for (const auto& member : json.items()) names.push_back(member.key());
    EXPECT_EQ(names, test::SaveMemberOrder());
    EXPECT_TRUE(json["isMute"].is_boolean());
    EXPECT_TRUE(json["variantName"].is_string());
    EXPECT_TRUE(json["coin"].is_number_integer());
    EXPECT_TRUE(json["totalGameTime"].is_number_unsigned());
    EXPECT_TRUE(json["lastLeaveGameUtcTime"].is_number());
}

TEST(SaveFileCodecTest, DamagedContentsDecodeToNothingInBothModes) {
    const std::string valid = SaveFileCodec::Encode(Sample(), test::KeyOf(kDeviceA), true);
    struct Case {
        const char* name;
        std::string text;
    };
    // Covers broken syntax, valid JSON that is no object, wrong member types, values outside a
    // field's range and ill-formed UTF-8. For example, 3000000000 is above the int32 maximum of
    // 2147483647 and must be refused, not wrapped to a negative coin count. The garbage case gives
    // its length because its first byte is NUL, which would otherwise end the string at once.
    const Case cases[] = {
        {"empty file", ""},
        {"garbage", std::string("\x00\x13\xff\xfe garbage \x80", 15)},
        {"truncated JSON", valid.substr(0, valid.size() / 2)},
        {"JSON null", "null"},
        {"JSON list", "[1, 2, 3]"},
        {"JSON number", "42"},
        {"string coin", R"({"coin": "many"})"},
        {"fractional level", R"({"level": 2.5})"},
        {"negative play time", R"({"totalGameTime": -1})"},
        {"number as mute flag", R"({"isMute": 1})"},
        {"coin out of range", R"({"coin": 3000000000})"},
        {"overlong UTF-8", "{\"variantName\": \"\xc0\xaf\"}"},
        {"UTF-8 surrogate", "{\"variantName\": \"\xed\xa0\x80\"}"},
        {"stray continuation byte", "{\"variantName\": \"a\x80z\"}"},
    };
    const std::vector<std::uint8_t> key = test::KeyOf(kDeviceA);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(SaveFileCodec::Decode(c.text, key, true).has_value()) << "editor";
        // Scrambled with the right key, so it is the content that is bad, not the key.
        EXPECT_FALSE(SaveFileCodec::Decode(test::Xor(c.text, key), key, false).has_value()) << "device";
    }
}

// A wrong key shows up as broken JSON. The text starts with '{' and a newline; XORed with A's "5f"
// and then B's "c0" they become '-' and a backslash, which no JSON value can start with. Read as
// plain text, the first byte is '{' XOR '5', the letter N.
TEST(SaveFileCodecTest, AnotherDevicesFileDoesNotDecode) {
    const std::string bytes = SaveFileCodec::Encode(Sample(), test::KeyOf(kDeviceA), false);
    EXPECT_FALSE(SaveFileCodec::Decode(bytes, test::KeyOf(kDeviceB), false).has_value());
    EXPECT_FALSE(SaveFileCodec::Decode(bytes, test::KeyOf(kDeviceA), true).has_value())
        << "read as plain text";
}

TEST(SaveFileCodecTest, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    // Has no dataVersion, so the two modes can be told apart below. The null name counts as
    // missing and keeps its default.
    const std::string text = R"({"coin": 7, "somethingNew": [1, 2], "variantName": null})";
    const std::vector<std::uint8_t> key = test::KeyOf(kDeviceA);
    PersistenceData expected;
    expected.coin = 7;

    const std::optional<PersistenceData> editor = SaveFileCodec::Decode(text, key, true);
    ASSERT_TRUE(editor.has_value());
    EXPECT_EQ(*editor, expected) << "editor loads keep the version they found";

    // The version is filled in even though the text names none.
    expected.dataVersion = SaveFileCodec::SaveFileVersion;
    const std::optional<PersistenceData> device = SaveFileCodec::Decode(test::Xor(text, key), key, false);
    ASSERT_TRUE(device.has_value());
    EXPECT_EQ(*device, expected) << "device loads take any version as the current one";
}

// An empty key is a caller's mistake, so it throws instead of returning nothing as damaged
// contents do. The key repeats by i mod n, which has no meaning for n = 0.
TEST(SaveFileCodecTest, DeviceModeRefusesAnEmptyKey) {
    EXPECT_THROW(SaveFileCodec::Encode(Sample(), {}, false), std::invalid_argument);
    // "{}" is a readable save, so the exception can only come from the key.
    EXPECT_THROW(SaveFileCodec::Decode("{}", {}, false), std::invalid_argument);
    EXPECT_TRUE(SaveFileCodec::Decode(SaveFileCodec::Encode(Sample(), {}, true), {}, true).has_value())
        << "the editor needs no key";
}

}  // namespace
}  // namespace Game
