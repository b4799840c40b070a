#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data/save/persistence_data.h"

namespace Game {

// The bytes of save.dat. The record is written as JSON indented by 4 spaces, members in field order.
// In editor mode the file is that UTF-8 text as is (no byte-order mark); on devices byte i of the
// file is byte i of the text XOR key[i mod key length], with no header, length or checksum, so a
// file reads back only with the key that wrote it.
//
// Depends on the record reader and nlohmann only (no engine, no core), so Decode can be built alone
// into a fuzz target.
class SaveFileCodec {
public:
    // The save format written today; a device load of any other version is taken as this one.
    static constexpr std::int32_t SaveFileVersion = 1;

    // Device mode needs a key of at least one byte: an empty key throws std::invalid_argument,
    // so nothing is ever written unscrambled by accident.
    static std::string Encode(const PersistenceData& data, std::span<const std::uint8_t> key,
                              bool editorMode);

    // The record in `fileBytes`, or nullopt when they are not a save: bytes that do not unscramble
    // to UTF-8 JSON, JSON that is not an object (null included), or a member of the wrong type.
    // Missing members keep their defaults; unknown members are ignored. In device mode a
    // dataVersion other than SaveFileVersion comes back as SaveFileVersion. Never throws for bad
    // bytes; an empty key in device mode throws std::invalid_argument as for Encode. When the bytes
    // are not a save and `problem` is given, it receives why ("save.dat: field 'level': expected ...").
    static std::optional<PersistenceData> Decode(std::string_view fileBytes,
                                                 std::span<const std::uint8_t> key, bool editorMode,
                                                 std::string* problem = nullptr);
};

}  // namespace Game
