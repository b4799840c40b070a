#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_folder.h"

namespace test {

inline std::vector<std::uint8_t> KeyOf(std::string_view deviceId) {
    return {deviceId.begin(), deviceId.end()};
}

// The device format written out independently of the codec: byte i XOR key[i mod n].
inline std::string Xor(std::string_view bytes, std::span<const std::uint8_t> key) {
    std::string out(bytes);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>(out[i] ^ key[i % key.size()]);
    return out;
}

// The JSON member names of a save, in the order every save writes them.
inline const std::vector<std::string>& SaveMemberOrder() {
    static const std::vector<std::string> order = {
        "dataVersion",
        "variantVersion",
        "variantName",
        "totalGameTime",
        "gameLaunchTimes",
        "firstLaunchGameUtcTimestamp",
        "lastLeaveGameUtcTime",
        "QualityLevel",
        "isMute",
        "coin",
        "level",
        "currentLevel",
        "stage",
        "currentStage",
        "passLevel",
        "nowLevelPlayCount",
        "getCoinCount",
    };
    return order;
}

}  // namespace test
