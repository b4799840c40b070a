/*
 * Lists the level scenes in the asset folder, in an order where runs of digits count as numbers.
 * LevelSceneNames filters one directory by file name, cuts the extension and sorts with
 * NaturalLess, which walks both texts in step and has DigitRun read the numbers. Nothing is kept
 * between calls, so each call reads the folder again.
 */
#include "app/level_play/level_scenes.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace Game::App {

namespace {

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The run of digits at the front of `text`, without its leading zeros.
std::string_view DigitRun(std::string_view text, size_t& length) {
    // `length` counts the leading zeros too: "007a" gives 3 and the run "7", so NaturalLess can
    // skip all the digits it read.
    length = 0;
    while (length < text.size() && IsDigit(text[length])) ++length;
    std::string_view run = text.substr(0, length);
    while (run.size() > 1 && run.front() == '0') run.remove_prefix(1);
    return run;
}

}  // namespace

bool NaturalLess(std::string_view a, std::string_view b) {
    while (!a.empty() && !b.empty()) {
        if (IsDigit(a.front()) && IsDigit(b.front())) {
            size_t lengthA = 0;
            size_t lengthB = 0;
            const std::string_view numberA = DigitRun(a, lengthA);
            const std::string_view numberB = DigitRun(b, lengthB);
            // Without leading zeros the longer run is the larger number, and runs of one length
            // compare as text.
            if (numberA.size() != numberB.size()) return numberA.size() < numberB.size();
            if (numberA != numberB) return numberA < numberB;
            a.remove_prefix(lengthA);
            b.remove_prefix(lengthB);
            continue;
        }
        if (a.front() != b.front()) return a.front() < b.front();
        a.remove_prefix(1);
        b.remove_prefix(1);
    }
    // One text has run out, and the shorter remainder goes first. "a01" and "a1" both end empty,
    // so neither is less and the sort may leave them in either order.
    return a.size() < b.size();
}

std::vector<std::string> LevelSceneNames(const std::filesystem::path& assetRoot) {
    constexpr std::string_view kPrefix = "Level_";
    constexpr std::string_view kExtension = ".scene";
    std::vector<std::string> names;
    std::error_code error;
    // With an error code, a folder that cannot be opened gives the end iterator instead of
    // throwing, so the loop is skipped.
    for (const auto& entry : std::filesystem::directory_iterator(assetRoot / "Game" / "Scene", error)) {
        const std::string file = entry.path().filename().string();
        if (!file.starts_with(kPrefix) || !file.ends_with(kExtension) || !entry.is_regular_file(error))
            continue;
        names.push_back(file.substr(0, file.size() - kExtension.size()));
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
    return names;
}

}  // namespace Game::App
