#include <spdlog/spdlog.h>

#include <cstdio>
#include <exception>

#include "app/app_options.h"
#include "app/game_run.h"
#include "app/scene_viewer.h"

int main(int argc, char** argv) {
    Game::App::AppOptions options;
    if (auto exitCode = Game::App::ParseOptions(argc, argv, options)) return *exitCode;
    spdlog::set_level(spdlog::level::from_str(options.logLevel));

    try {
        if (!options.viewScene.empty()) return Game::App::RunSceneViewer(options);
        return Game::App::RunGame(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "busgame: %s\n", e.what());
        return 1;
    }
}
