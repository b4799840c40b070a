/*
 * Checks how records are read from JSON text and written back. A record lists its members in
 * VisitFields, and ReadRecordText and WriteRecordText both work through that list, so the sample
 * structs here serve both directions. Reading starts from a record that already holds defaults and
 * replaces what the text supplies, while bad text must throw a RecordFormatError that names the
 * file and, where there is one, the field. Most tests are tables of short texts, each read into a
 * fresh record.
 */
#include "platform/json/record_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

enum class Kind { First = 0, Second = 1 };

struct Config {
    std::string name = "config";
    float weight = 1;

    // Passes each member by reference under its JSON name, so one function lets a visitor either
    // fill the member or read it. The order of the calls is the order of the written members.
    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("name", name);
        v.Field("weight", weight);
    }
};

// Has a member of each supported kind, with defaults that differ from the values in the tables, so
// a member that was wrongly kept or wrongly overwritten shows up.
struct Sample {
    int count = 7;
    // Narrower than the numbers JSON can hold: 255 is the largest value that fits, and 256 or -1
    // must be refused rather than wrapped.
    std::uint8_t small = 2;
    bool enabled = true;
    double ratio = 0.5;
    std::string label = "default";
    Kind kind = Kind::First;
    rt::Vector3 offset{1, 2, 3};
    rt::Color tint{1, 1, 1, 1};
    std::optional<int> limit;
    // Starts with one item to show that a list in the text replaces the default and is not
    // appended to it.
    std::vector<Config> configs{Config{}};
    rt::AnimationCurve curve = rt::AnimationCurve::Constant(1);

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("count", count);
        v.Field("small", small);
        v.Field("enabled", enabled);
        v.Field("ratio", ratio);
        v.Field("label", label);
        v.Field("kind", kind);
        v.Field("offset", offset);
        v.Field("tint", tint);
        v.Field("limit", limit);
        v.Field("configs", configs);
        v.Field("curve", curve);
    }
};

// Given to the reader for use in error messages; the text to be read is passed separately.
constexpr const char* kFile = "Assets/Game/Setting/Sample.asset";

TEST(RecordIo, ReadsByTable) {
    struct Case {
        const char* name;
        const char* text;
        std::function<void(const Sample&)> check;
    };
    const Case cases[] = {
        {"an empty object keeps every default", "{}",
         [](const Sample& s) {
             EXPECT_EQ(s.count, 7);
             EXPECT_EQ(s.label, "default");
             EXPECT_EQ(s.offset, rt::Vector3(1, 2, 3));
             EXPECT_FALSE(s.limit.has_value());
             // A failed ASSERT leaves only this lambda, so the remaining cases still run.
             ASSERT_EQ(s.configs.size(), 1u);
             EXPECT_EQ(s.curve.Evaluate(5), 1);
         }},
        {"null keeps the default", R"({"count": null, "label": null})",
         [](const Sample& s) {
             EXPECT_EQ(s.count, 7);
             EXPECT_EQ(s.label, "default");
         }},
        {"unknown members are ignored", R"({"$type": "Sample", "colour": "red", "count": 3})",
         [](const Sample& s) { EXPECT_EQ(s.count, 3); }},
        {"every kind of field",
         R"({"count": -4, "small": 255, "enabled": false, "ratio": 2, "label": "到站", "kind": 1,
             "offset": [0.5, -1, 8], "tint": [0, 0.5, 1, 0.25], "limit": 9,
             "configs": [{"name": "a", "weight": 3}, {"weight": 0.5}],
             "curve": [{"time": 0, "value": 0, "inTangent": 1, "outTangent": 1},
                       {"time": 1, "value": 1, "inTangent": 1, "outTangent": 1}]})",
         [](const Sample& s) {
             EXPECT_EQ(s.count, -4);
             EXPECT_EQ(s.small, 255);
             EXPECT_FALSE(s.enabled);
             EXPECT_EQ(s.ratio, 2.0);
             EXPECT_EQ(s.label, "到站");
             EXPECT_EQ(s.kind, Kind::Second);
             EXPECT_EQ(s.offset, rt::Vector3(0.5f, -1, 8));
             EXPECT_EQ(s.tint.a, 0.25f);
             EXPECT_EQ(s.limit, 9);
             ASSERT_EQ(s.configs.size(), 2u);
             EXPECT_EQ(s.configs[0].name, "a");
             EXPECT_EQ(s.configs[1].name, "config") << "a list item's missing member keeps its default";
             EXPECT_EQ(s.configs[1].weight, 0.5f);
             // Two keys from (0, 0) to (1, 1) with slope 1 at both ends form a straight line, so
             // the value equals the time.
             EXPECT_FLOAT_EQ(s.curve.Evaluate(0.25f), 0.25f);
         }},
        {"an empty list replaces the default list", R"({"configs": []})",
         [](const Sample& s) { EXPECT_TRUE(s.configs.empty()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sample sample;
        ASSERT_NO_THROW(rt::ReadRecordText(c.text, sample, kFile));
        c.check(sample);
    }
}

// `depth` nested lists around 0, e.g. [[0]] for 2.
std::string NestedLists(int depth) {
    return std::string(static_cast<size_t>(depth), '[') + "0" + std::string(static_cast<size_t>(depth), ']');
}

TEST(RecordIo, ErrorsNameTheFileAndTheField) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> messageParts;
    };
    // The enclosing object counts as a level, so 128 nested lists make 129 and are refused. The
    // limit of 1e18 leaves room for geometry: its square is 1e36, well inside the float range,
    // while 3e38 fits in a float but its square does not. The same limit holds for the double
    // field, which could store 1e300.
    const Case cases[] = {
        {"string for a number", R"({"count": "seven"})", {"'count'", "a whole number", "string"}},
        {"fraction for a whole number", R"({"count": 1.5})", {"'count'", "a whole number"}},
        {"out of range", R"({"small": 256})", {"'small'"}},
        {"negative for unsigned", R"({"small": -1})", {"'small'", "not negative"}},
        {"number for a flag", R"({"enabled": 1})", {"'enabled'", "true or false"}},
        {"number for a string", R"({"label": 5})", {"'label'", "a string"}},
        {"short vector", R"({"offset": [1, 2]})", {"'offset'", "3 numbers"}},
        {"object for a list", R"({"configs": {"name": "a"}})", {"'configs'", "a list"}},
        {"nested list item",
         R"({"configs": [{}, {"weight": "heavy"}]})",
         {"'configs[1].weight'", "a number"}},
        {"list item not an object", R"({"configs": [3]})", {"'configs[0]'", "an object"}},
        {"curve key", R"({"curve": [{"time": "late"}]})", {"'curve[0].time'"}},
        {"not JSON", R"({"count": )", {"not valid JSON"}},
        // Beyond the float range a value would be undefined to convert, and an infinity turns into
        // NaNs in the geometry built from it.
        {"float beyond the float range", R"({"ratio": 1e300})", {"'ratio'", "a finite number", "1e+300"}},
        {"vector component whose square overflows", R"({"offset": [0, 3e38, 0]})",
         {"'offset[1]'", "a finite number of at most 1e18"}},
        {"list item number", R"({"configs": [{"weight": -1e19}]})", {"'configs[0].weight'", "finite"}},
        {"a number no double can hold", R"({"ratio": 1e999})", {"not valid JSON", "1e999"}},
        {"nesting deeper than the stack allows",
         R"({"unread": )" + NestedLists(100000) + "}",
         {"not valid JSON", "nested deeper than 128"}},
        {"one level too deep", R"({"unread": )" + NestedLists(128) + "}", {"nested deeper than 128"}},
        {"top level not an object", "[1, 2]", {"expected a JSON object"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sample sample;
        try {
            rt::ReadRecordText(c.text, sample, kFile);
            // Reached only if the bad text was accepted. An exception of another type is not
            // caught below and fails the test as well.
            ADD_FAILURE() << "read without error";
        } catch (const rt::RecordFormatError& e) {
            std::string message = e.what();
            // rfind with position 0 can match only at the start, so the message must begin with
            // the file name.
            EXPECT_EQ(message.rfind(kFile, 0), 0u) << message;
            for (const std::string& part : c.messageParts) {
                EXPECT_NE(message.find(part), std::string::npos) << message;
            }
        }
    }
}

TEST(RecordIo, NestingUpToTheLimitAndBracketsInStringsAreAccepted) {
    Sample sample;
    // 127 lists and the enclosing object make exactly 128 levels, the deepest that is accepted.
    EXPECT_NO_THROW(rt::ReadRecordText(R"({"unread": )" + NestedLists(127) + "}", sample, kFile));
    // Brackets inside a string must not count as nesting, and the escaped quote must not end the
    // string, or the brace after it would be taken as structure.
    EXPECT_NO_THROW(rt::ReadRecordText(R"({"label": ")" + std::string(500, '[') + R"(\"{"})", sample, kFile));
    EXPECT_EQ(sample.label, std::string(500, '[') + "\"{");
    // The limit is inclusive in both directions, and very small numbers are fine.
    EXPECT_NO_THROW(rt::ReadRecordText(R"({"ratio": 1e18, "offset": [-1e18, 0, 1e-30]})", sample, kFile));
    EXPECT_EQ(sample.ratio, 1e18);
}

struct Ranged {
    int rate = 10;
    std::vector<int> items;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        // For a number the range bounds the value; for the list below it bounds how many items
        // there are. Both ends are included.
        v.Field("rate", rate, rt::FieldRange{1, 100});
        v.Field("items", items, rt::FieldRange{0, 2});
    }
};

TEST(RecordIo, RangedFieldsTakeOnlyValuesInTheirRange) {
    struct Case {
        const char* text;
        const char* error;  // null: read, with rate 1 or 100
    };
    // Rejected whole numbers must appear in the message as they were written. The 20-digit one is
    // the largest unsigned 64-bit value, which would turn into -1 if it were cut down to an int
    // before being checked. A fraction is reported by its type, as "found number".
    const Case cases[] = {
        {R"({"rate": 1, "items": [4, 5]})", nullptr},
        {R"({"rate": 100})", nullptr},
        {R"({"rate": 0})", "field 'rate': expected a whole number from 1 to 100, found 0"},
        {R"({"rate": 101})", "found 101"},
        {R"({"rate": -5})", "found -5"},
        {R"({"rate": 2000000000})", "found 2000000000"},
        {R"({"rate": 18446744073709551615})", "found 18446744073709551615"},
        {R"({"rate": 2.5})", "field 'rate': expected a whole number from 1 to 100, found number"},
        {R"({"items": [1, 2, 3]})", "field 'items': expected a list of 0 to 2 items, found 3"},
        {R"({"items": 3})", "field 'items': expected a list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Ranged record;
        if (c.error == nullptr) {
            ASSERT_NO_THROW(rt::ReadRecordText(c.text, record, kFile));
            EXPECT_TRUE(record.rate == 1 || record.rate == 100) << record.rate;
            continue;
        }
        try {
            rt::ReadRecordText(c.text, record, kFile);
            ADD_FAILURE() << "read without error";
        } catch (const rt::RecordFormatError& e) {
            const std::string message = e.what();
            // Range errors must start with the file and go straight on to the field, with nothing
            // in between.
            EXPECT_EQ(message.rfind(std::string(kFile) + ": field '", 0), 0u) << message;
            EXPECT_NE(message.find(c.error), std::string::npos) << message;
        }
    }
    Ranged written;
    written.rate = 42;
    // An indent of -1 puts everything on one line without spaces, and an empty list is still
    // written.
    EXPECT_EQ(rt::WriteRecordText(written, -1), R"({"rate":42,"items":[]})");
}

TEST(RecordIo, WritesFieldsInDeclarationOrderAndReadsThemBack) {
    Sample written;
    written.count = 12;
    written.label = "往返";
    written.limit = 4;
    written.configs = {Config{"x", 2}, Config{"y", 0.25f}};
    written.curve = rt::AnimationCurve::Linear(0, 1, 2, 5);
    std::string text = rt::WriteRecordText(written, 2);

    std::vector<size_t> positions;
    for (const char* member : {"count", "small", "enabled", "ratio", "label", "kind", "offset", "tint",
                               "limit", "configs", "curve"}) {
        // The positions rise only if the members were written in the order listed here, which is
        // that of VisitFields.
        positions.push_back(text.find(std::string("\"") + member + "\""));
    }
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end())) << text;
    // Both searches find the same place only if the first "limit" is followed by 4, so a filled
    // optional is written as its bare value.
    EXPECT_EQ(text.find("\"limit\""), text.find("\"limit\": 4")) << text;

    Sample read;
    // Removes the default item, so that both items checked below must come from the text.
    read.configs.clear();
    rt::ReadRecordText(text, read, "round trip");
    EXPECT_EQ(read.count, 12);
    EXPECT_EQ(read.label, "往返");
    EXPECT_EQ(read.limit, 4);
    ASSERT_EQ(read.configs.size(), 2u);
    EXPECT_EQ(read.configs[1].name, "y");
    EXPECT_EQ(read.configs[1].weight, 0.25f);
    // The line runs from (0, 1) to (2, 5), a slope of 2, which gives 1 + 2 = 3 at time 1.
    EXPECT_FLOAT_EQ(read.curve.Evaluate(1), 3);
    // Writing the copy again must give the same text, which also covers members not compared one
    // by one, such as offset and tint.
    EXPECT_EQ(rt::WriteRecordText(read, 2), text);
}

}  // namespace
