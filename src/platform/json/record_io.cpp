/*
 * Holds the parts of record reading that need no template: error reports, fixed-length float lists
 * and the decoding of the text itself. ParseRecordText scans the nesting depth first, then parses,
 * then requires an object at the top level, and each of these steps fails with a RecordFormatError
 * that names the file.
 */
#include "platform/json/record_io.h"

#include <fmt/format.h>

namespace rt {

void RecordReader::Fail(const std::string& where, std::string_view expected,
                        const nlohmann::json& found) const {
    throw RecordFormatError(
        fmt::format("{0}: field '{1}': expected {2}, found {3}", file_, where, expected, found.type_name()));
}

void RecordReader::FailValue(const std::string& where, std::string_view expected,
                             const nlohmann::json& found) const {
    throw RecordFormatError(
        fmt::format("{0}: field '{1}': expected {2}, found {3}", file_, where, expected, found.dump()));
}

// `out` must have room for `count` consecutive floats; callers pass the address of a value's first
// component. Elements are stored as they are read, so a failure partway leaves the earlier ones
// written.
void RecordReader::ReadFloats(const nlohmann::json& j, float* out, size_t count,
                              const std::string& where) const {
    std::string expected = fmt::format("a list of {0} numbers", count);
    if (!j.is_array() || j.size() != count) Fail(where, expected, j);
    for (size_t i = 0; i < count; ++i) {
        // A non-number is reported against the whole list, while a number that is too large fails
        // inside Read under its own path, such as "offset[1]".
        if (!j[i].is_number()) Fail(where, expected, j);
        Read(j[i], out[i], fmt::format("{0}[{1}]", where, i));
    }
}

namespace {

// The byte offset where `text` first nests deeper than kMaxRecordNesting, or npos. Brackets inside
// strings do not count; the text need not be valid JSON (the parser judges that afterwards).
size_t FindTooDeepNesting(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so \" does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Counted before the comparison: 128 open brackets pass, and the 129th returns its
            // offset.
            if (++depth > kMaxRecordNesting) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

}  // namespace

void ParseRecordText(std::string_view text, std::string_view file, nlohmann::json& out) {
    // Has to run before the parse, since the limit is there to stop deep text from being decoded
    // at all.
    if (const size_t at = FindTooDeepNesting(text); at != std::string_view::npos) {
        throw RecordFormatError(fmt::format("{0}: not valid JSON (nested deeper than {1} at byte {2})", file,
                                            kMaxRecordNesting, at));
    }
    try {
        out = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors, and numbers no double can hold ("1e999").
        throw RecordFormatError(fmt::format("{0}: not valid JSON ({1})", file, e.what()));
    }
    // Valid JSON such as "[1]" gets this far and is refused here, with `out` already holding the
    // parsed array.
    if (!out.is_object())
        throw RecordFormatError(fmt::format("{0}: expected a JSON object, found {1}", file, out.type_name()));
}

}  // namespace rt
