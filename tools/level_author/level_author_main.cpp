// level_author CITY_DESCRIPTION OUTPUT_DIR: writes Level_<city>_<stage>.scene for every stage of the
// description. The output is committed; run it again after changing the description.
#include <fmt/format.h>

#include <exception>
#include <filesystem>
#include <fstream>

#include "level_description.h"
#include "stage_scene.h"

// Returns 2 for a wrong argument count, 1 when an exception is caught and 0 once every stage is
// written. Stage files written before a failure stay on disk.
int main(int argc, char** argv) {
    if (argc != 3) {
        fmt::print(stderr, "usage: level_author CITY_DESCRIPTION OUTPUT_DIR\n");
        return 2;
    }
    try {
        // Reading also checks every stage, so a bad description ends the run before the output
        // directory is created or a file touched.
        const LevelAuthor::CityDescription city = LevelAuthor::ReadCityDescription(argv[1]);
        const std::filesystem::path outputDir = argv[2];
        std::filesystem::create_directories(outputDir);
        for (const LevelAuthor::StageDescription& stage : city.stages) {
            const std::filesystem::path file =
                outputDir / fmt::format("Level_{0}_{1}.scene", city.city, stage.stage);
            std::ofstream out(file, std::ios::binary);
            out << LevelAuthor::FormatSceneText(LevelAuthor::BuildStageScene(city, stage));
            // A stream that failed to open ignores the write and stays failed, so this one test
            // covers both.
            if (!out) throw std::runtime_error(fmt::format("{0}: cannot write", file.string()));
            fmt::print("wrote {0}\n", file.string());
        }
    } catch (const std::exception& e) {
        fmt::print(stderr, "level_author: {0}\n", e.what());
        return 1;
    }
    return 0;
}
