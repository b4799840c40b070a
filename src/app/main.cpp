#include <spdlog/spdlog.h>

#include <cstdio>
#include <exception>

#include "app/app_options.h"
#include "app/headless_run.h"

int main(int argc, char** argv) {
    Game::App::AppOptions options;
    if (auto exitCode = Game::App::ParseOptions(argc, argv, options)) return *exitCode;
    spdlog::set_level(spdlog::level::from_str(options.logLevel));

    try {
        if (!options.headless) {
            // The window comes with the renderer; until then every run is headless.
            spdlog::info("no window support in this build yet; running headless");
        }
        return Game::App::RunHeadless(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "busgame: %s\n", e.what());
        return 1;
    }
}
