// Runs the real program over an asset store in which one file is broken the way a hostile or damaged
// download would be, and checks that the run ends with a load error naming the file, object and
// field, never a crash, a hang or a huge allocation.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/program_run.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = BUSGAME_ASSET_ROOT;
constexpr const char* kScene = "Game/Scene/Level_1_1.scene";

// A copy of the shipped asset store under `root` (the store refuses links that lead out of it) with
// `broken` holding `text`.
void CopyAssets(const fs::path& root, const fs::path& broken, const std::string& text) {
    fs::copy(kAssets, root, fs::copy_options::recursive);
    test::WriteBytes(root / broken, text);
}

// The shipped file with the first `from` replaced by `to`.
std::string Replaced(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = test::ReadBytes(kAssets / file);
    const size_t at = text.find(from);
    if (at == std::string::npos) ADD_FAILURE() << "'" << from << "' is not in " << file;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The level's root object with `depth` more objects nested under its spawn point.
std::string DeepChildren(int depth) {
    std::string nest;
    for (int i = 0; i < depth; ++i) nest += R"({"name": "D", "children": [)";
    nest += "{}";
    for (int i = 0; i < depth; ++i) nest += "]}";
    return Replaced(kScene, R"("name": "Spawn",)", R"("name": "Spawn", "children": [)" + nest + "],");
}

// The path of the object `depth` levels down in DeepChildren's file.
std::string DeepPath(int depth) {
    std::string path = "Level/Spawn";
    for (int level = 3; level <= depth; ++level) path += "/D";
    return path;
}

TEST(HostileAssetRunTest, ABrokenLevelFileEndsTheRunWithALoadErrorNamingItsCause) {
    const std::string route = "Assets/Game/Scene/Level_1_1.scene: object 'Route' component Spline: ";
    struct Case {
        const char* what;
        std::function<std::string()> text;
        int exitCode;
        std::string lastLine;  // what the last stderr line holds
    };
    const Case cases[] = {
        {"the shipped level, as a control", [] { return test::ReadBytes(kAssets / kScene); }, 0, ""},
        {"a spline point of 1e300",
         [] { return Replaced(kScene, "[-4.5, 0.0, 48.0]", "[-4.5, 1e300, 48.0]"); }, 1,
         route + "field 'points[1].position[1]': expected a finite number of at most 1e18, found 1e+300"},
        {"a spline point of 3e38",
         [] { return Replaced(kScene, "[-4.5, 0.0, 48.0]", "[-4.5, 3e38, 48.0]"); }, 1,
         route + "field 'points[1].position[1]'"},
        {"a number too large for JSON",
         [] { return Replaced(kScene, "[-4.5, 0.0, 48.0]", "[-4.5, 1e999, 48.0]"); }, 1,
         "Assets/Game/Scene/Level_1_1.scene: not valid JSON"},
        {"a sample rate of 2e9",
         [] { return Replaced(kScene, R"("sampleRate": 10)", R"("sampleRate": 2000000000)"); }, 1,
         route + "field 'sampleRate': expected a whole number from 1 to 100, found 2000000000"},
        {"40 nested children", [] { return DeepChildren(40); }, 1,
         "Assets/Game/Scene/Level_1_1.scene: object '" + DeepPath(32) +
             "': field 'children': objects nest deeper than 32 levels"},
        {"5,000 nested children", [] { return DeepChildren(5000); }, 1,
         "Assets/Game/Scene/Level_1_1.scene: not valid JSON (nested deeper than 128"},
        {"20,000 nested children", [] { return DeepChildren(20000); }, 1,
         "Assets/Game/Scene/Level_1_1.scene: not valid JSON (nested deeper than 128"},
        {"100,000 nested lists in a field nothing reads",
         [] {
             return Replaced(kScene, R"("fog": true,)",
                             R"("fog": true, "unread": )" + std::string(100000, '[') +
                                 std::string(100000, ']') + ",");
         },
         1, "Assets/Game/Scene/Level_1_1.scene: not valid JSON (nested deeper than 128"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder assets;
        test::TempFolder data;
        CopyAssets(assets.path(), kScene, c.text());
        // A run that loops or allocates without bound is stopped and fails the case.
        const test::ProgramRun run =
            test::RunGame("--headless --autopilot --play-level Level_1_1 --no-analytics --assets " +
                              assets.path().string() + " --data-dir " + data.path().string(),
                          "SDL_AUDIODRIVER=dummy timeout 120");
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        const std::string last = test::LastLine(run.err);
        if (c.exitCode == 0) {
            EXPECT_NE(run.out.find("result level=1 stage=1"), std::string::npos) << run.output;
        } else {
            EXPECT_NE(last.find("Scene Level_1_1 failed to load: " + c.lastLine), std::string::npos) << last;
        }
    }
}

}  // namespace
