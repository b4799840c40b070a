#pragma once

// Field-visitor serialisation of plain records (setting assets, the save record). A record declares
// its fields once:
//
//     template <class Visitor> void VisitFields(Visitor& v) { v.Field("maxLevelCount", maxLevelCount); }
//
// and the same declaration serves reading and writing. Reading keeps a field's default when its member
// is missing or null and ignores members that name no field; a member of the wrong type fails with a
// RecordFormatError naming the file and the field path ("configs[1].weight"). Numbers must fit their
// field: a float field refuses a value beyond the float range, and a count or size declares its range
// (`v.Field("sampleRate", sampleRate, FieldRange{1, 1000})`), so hostile data cannot ask for huge
// allocations or overflow what is computed from it.

#include <fmt/format.h>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/math.h"
#include "platform/json/animation_curve.h"

namespace rt {

class RecordFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The values a whole-number field accepts, both ends included.
struct FieldRange {
    std::int64_t min = 0;
    std::int64_t max = 0;
};

// JSON text nested deeper than this (arrays and objects) is refused before it is decoded: deep
// nesting would exhaust the stack of every recursive walk over the document. Shipped assets nest
// about 15 deep.
inline constexpr int kMaxRecordNesting = 128;

// The largest magnitude a float field accepts. Lengths and dot products square their inputs, and a
// number whose square overflows turns into infinities and then NaNs downstream; 1e18 squared, times
// a few, stays well inside the float range. Shipped data stays below 1e4.
inline constexpr double kMaxRecordFloat = 1e18;

namespace detail {
struct AnyFieldVisitor {
    template <class T>
    void Field(const char*, T&) {}
    template <class T>
    void Field(const char*, T&, FieldRange) {}
};
}  // namespace detail

template <class T>
concept Record = requires(T& record, detail::AnyFieldVisitor& visitor) {
    record.VisitFields(visitor);
};

// Reads one JSON object into a record.
class RecordReader {
public:
    RecordReader(const nlohmann::json& object, std::string_view file, std::string path = {})
        : object_(object), file_(file), path_(std::move(path)) {}

    template <class T>
    void Field(const char* name, T& value) {
        auto it = object_.find(name);
        if (it == object_.end() || it->is_null()) return;
        Read(*it, value, path_.empty() ? std::string(name) : path_ + "." + name);
    }

    // A list whose length must lie in `range`.
    template <class T>
    void Field(const char* name, std::vector<T>& value, FieldRange range) {
        auto it = object_.find(name);
        if (it == object_.end() || it->is_null()) return;
        const std::string where = path_.empty() ? std::string(name) : path_ + "." + name;
        if (!it->is_array()) Fail(where, "a list", *it);
        const auto size = static_cast<std::int64_t>(it->size());
        if (size < range.min || size > range.max) {
            throw RecordFormatError(fmt::format("{0}: field '{1}': expected a list of {2} to {3} items, found {4}",
                                                file_, where, range.min, range.max, size));
        }
        Read(*it, value, where);
    }

    // A whole-number field that must lie in `range`.
    template <std::integral T>
    void Field(const char* name, T& value, FieldRange range) {
        auto it = object_.find(name);
        if (it == object_.end() || it->is_null()) return;
        const std::string where = path_.empty() ? std::string(name) : path_ + "." + name;
        const std::string expected = fmt::format("a whole number from {0} to {1}", range.min, range.max);
        if (!it->is_number_integer()) Fail(where, expected, *it);
        // Positive numbers decode as unsigned, negative ones as signed.
        bool inRange = false;
        if (it->is_number_unsigned()) {
            const std::uint64_t v = it->get<std::uint64_t>();
            inRange = range.max >= 0 && v <= static_cast<std::uint64_t>(range.max) &&
                      (range.min <= 0 || v >= static_cast<std::uint64_t>(range.min));
        } else {
            const std::int64_t v = it->get<std::int64_t>();
            inRange = v >= range.min && v <= range.max;
        }
        if (!inRange) FailValue(where, expected, *it);
        Read(*it, value, where);
    }

private:
    [[noreturn]] void Fail(const std::string& where, std::string_view expected,
                           const nlohmann::json& found) const;
    // Like Fail, for a value of the right type: the message shows the value itself.
    [[noreturn]] void FailValue(const std::string& where, std::string_view expected,
                                const nlohmann::json& found) const;

    void Read(const nlohmann::json& j, bool& value, const std::string& where) const {
        if (!j.is_boolean()) Fail(where, "true or false", j);
        value = j.get<bool>();
    }
    template <std::integral T>
    requires(!std::same_as<T, bool>) void Read(const nlohmann::json& j, T& value,
                                               const std::string& where) const {
        if (!j.is_number_integer()) Fail(where, "a whole number", j);
        if (j.is_number_unsigned()) {
            auto v = j.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                Fail(where, "a smaller number", j);
            value = static_cast<T>(v);
        } else {
            auto v = j.get<std::int64_t>();
            if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                (v > 0 &&
                 static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))) {
                Fail(where, std::is_unsigned_v<T> ? "a number that is not negative" : "a number in range", j);
            }
            value = static_cast<T>(v);
        }
    }
    template <std::floating_point T>
    void Read(const nlohmann::json& j, T& value, const std::string& where) const {
        if (!j.is_number()) Fail(where, "a number", j);
        // Converting a double beyond T's range is undefined, and an infinity turns into NaNs later.
        const double d = j.get<double>();
        if (!(std::abs(d) <= kMaxRecordFloat)) FailValue(where, "a finite number of at most 1e18", j);
        value = static_cast<T>(d);
    }
    template <class T>
    requires std::is_enum_v<T>
    void Read(const nlohmann::json& j, T& value, const std::string& where) const {
        std::underlying_type_t<T> raw{};
        Read(j, raw, where);
        value = static_cast<T>(raw);
    }
    void Read(const nlohmann::json& j, std::string& value, const std::string& where) const {
        if (!j.is_string()) Fail(where, "a string", j);
        value = j.get<std::string>();
    }
    void Read(const nlohmann::json& j, Vector2& value, const std::string& where) const {
        ReadFloats(j, &value.x, 2, where);
    }
    void Read(const nlohmann::json& j, Vector3& value, const std::string& where) const {
        ReadFloats(j, &value.x, 3, where);
    }
    void Read(const nlohmann::json& j, Vector4& value, const std::string& where) const {
        ReadFloats(j, &value.x, 4, where);
    }
    void Read(const nlohmann::json& j, Color& value, const std::string& where) const {
        ReadFloats(j, &value.r, 4, where);
    }
    // [x, y, width, height]
    void Read(const nlohmann::json& j, Rect& value, const std::string& where) const {
        ReadFloats(j, &value.x, 4, where);
    }
    void Read(const nlohmann::json& j, AnimationCurve& value, const std::string& where) const {
        std::vector<Keyframe> keys;
        Read(j, keys, where);
        value.SetKeys(std::move(keys));
    }
    template <class T>
    void Read(const nlohmann::json& j, std::optional<T>& value, const std::string& where) const {
        T inner = value.value_or(T{});
        Read(j, inner, where);
        value = std::move(inner);
    }
    template <class T>
    void Read(const nlohmann::json& j, std::vector<T>& value, const std::string& where) const {
        if (!j.is_array()) Fail(where, "a list", j);
        std::vector<T> items(j.size());
        for (size_t i = 0; i < j.size(); ++i) Read(j[i], items[i], where + "[" + std::to_string(i) + "]");
        value = std::move(items);
    }
    template <Record T>
    void Read(const nlohmann::json& j, T& value, const std::string& where) const {
        if (!j.is_object()) Fail(where, "an object", j);
        RecordReader nested(j, file_, where);
        value.VisitFields(nested);
    }
    void ReadFloats(const nlohmann::json& j, float* out, size_t count, const std::string& where) const;

    const nlohmann::json& object_;
    std::string_view file_;
    std::string path_;
};

// Writes a record as a JSON object whose members follow the order of its field declarations.
class RecordWriter {
public:
    explicit RecordWriter(nlohmann::ordered_json& object) : object_(object) {}

    template <class T>
    void Field(const char* name, const T& value) {
        object_[name] = ToJson(value);
    }
    // A range only constrains reading.
    template <class T>
    void Field(const char* name, const T& value, FieldRange /*range*/) {
        Field(name, value);
    }

    template <class T>
    static nlohmann::ordered_json ToJson(const T& value) {
        if constexpr (Record<T>) {
            nlohmann::ordered_json object = nlohmann::ordered_json::object();
            RecordWriter writer(object);
            const_cast<T&>(value).VisitFields(writer);  // visiting does not modify
            return object;
        } else if constexpr (std::is_enum_v<T>) {
            return static_cast<std::underlying_type_t<T>>(value);
        } else if constexpr (std::same_as<T, Vector2>) {
            return nlohmann::ordered_json::array({value.x, value.y});
        } else if constexpr (std::same_as<T, Vector3>) {
            return nlohmann::ordered_json::array({value.x, value.y, value.z});
        } else if constexpr (std::same_as<T, Vector4>) {
            return nlohmann::ordered_json::array({value.x, value.y, value.z, value.w});
        } else if constexpr (std::same_as<T, Color>) {
            return nlohmann::ordered_json::array({value.r, value.g, value.b, value.a});
        } else if constexpr (std::same_as<T, Rect>) {
            return nlohmann::ordered_json::array({value.x, value.y, value.width, value.height});
        } else if constexpr (std::same_as<T, AnimationCurve>) {
            return ToJson(value.keys());
        } else if constexpr (requires { typename T::value_type; } && !std::same_as<T, std::string>) {
            if constexpr (std::same_as<T, std::optional<typename T::value_type>>) {
                return value ? ToJson(*value) : nlohmann::ordered_json(nullptr);
            } else {
                nlohmann::ordered_json list = nlohmann::ordered_json::array();
                for (const auto& item : value) list.push_back(ToJson(item));
                return list;
            }
        } else {
            return nlohmann::ordered_json(value);
        }
    }

private:
    nlohmann::ordered_json& object_;
};

// Fills `record` from JSON text. Fails with a RecordFormatError naming `file` for text that is not
// JSON, for a top level that is not an object, and for a member of the wrong type.
template <Record T>
void ReadRecordText(std::string_view text, T& record, std::string_view file);

void ParseRecordText(std::string_view text, std::string_view file, nlohmann::json& out);

template <Record T>
void ReadRecordText(std::string_view text, T& record, std::string_view file) {
    nlohmann::json document;
    ParseRecordText(text, file, document);
    RecordReader reader(document, file);
    record.VisitFields(reader);
}

// Serialises a record as JSON text indented by `indent` spaces.
template <Record T>
std::string WriteRecordText(const T& record, int indent = 4) {
    return RecordWriter::ToJson(record).dump(indent);
}

}  // namespace rt
