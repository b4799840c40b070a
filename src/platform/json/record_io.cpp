#include "platform/json/record_io.h"

#include <fmt/format.h>

namespace rt {

void RecordReader::Fail(const std::string& where, std::string_view expected,
                        const nlohmann::json& found) const {
    throw RecordFormatError(
        fmt::format("{0}: field '{1}': expected {2}, found {3}", file_, where, expected, found.type_name()));
}

void RecordReader::ReadFloats(const nlohmann::json& j, float* out, size_t count,
                              const std::string& where) const {
    std::string expected = fmt::format("a list of {0} numbers", count);
    if (!j.is_array() || j.size() != count) Fail(where, expected, j);
    for (size_t i = 0; i < count; ++i) {
        if (!j[i].is_number()) Fail(where, expected, j);
        out[i] = j[i].get<float>();
    }
}

void ParseRecordText(std::string_view text, std::string_view file, nlohmann::json& out) {
    try {
        out = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        throw RecordFormatError(fmt::format("{0}: not valid JSON ({1})", file, e.what()));
    }
    if (!out.is_object())
        throw RecordFormatError(fmt::format("{0}: expected a JSON object, found {1}", file, out.type_name()));
}

}  // namespace rt
