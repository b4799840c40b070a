#include "data/save/save_file_codec.h"

#include <exception>
#include <stdexcept>

#include "platform/json/record_io.h"

namespace Game {

namespace {

constexpr int kIndent = 4;
// Only used inside the problem texts of Decode.
constexpr std::string_view kFileName = "save.dat";

// The XOR is its own inverse: the same call scrambles and unscrambles.
std::string Scramble(std::string_view bytes, std::span<const std::uint8_t> key) {
    if (key.empty()) throw std::invalid_argument("the save key is empty");
    std::string out(bytes);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<char>(static_cast<std::uint8_t>(out[i]) ^ key[i % key.size()]);
    }
    return out;
}

}  // namespace

std::string SaveFileCodec::Encode(const PersistenceData& data, std::span<const std::uint8_t> key,
                                  bool editorMode) {
    std::string text = rt::WriteRecordText(data, kIndent);
    return editorMode ? text : Scramble(text, key);
}

std::optional<PersistenceData> SaveFileCodec::Decode(std::string_view fileBytes,
                                                     std::span<const std::uint8_t> key, bool editorMode,
                                                     std::string* problem) {
    const std::string text = editorMode ? std::string(fileBytes) : Scramble(fileBytes, key);
    PersistenceData data;
    try {
        // The JSON parser checks UTF-8 strictly (stray continuation bytes, overlong forms,
        // surrogates, code points past U+10FFFF), and bytes above 0x7f outside a string are a
        // syntax error, so text that is not UTF-8 fails here too.
        rt::ReadRecordText(text, data, kFileName);
    } catch (const std::exception& e) {
        if (problem != nullptr) *problem = e.what();
        return std::nullopt;
    }
    if (!editorMode) data.dataVersion = SaveFileVersion;
    return data;
}

}  // namespace Game
