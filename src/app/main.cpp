#include <spdlog/common.h>

#include <cstdio>
#include <exception>
#include <optional>

#include "app/app_options.h"
#include "app/app_setup.h"
#include "app/game_run.h"
#include "app/run_log.h"
#include "app/scene_viewer.h"
#include "platform/app_facts/application.h"

namespace {

// The program's last line on stderr, kept in the run's log too.
int Fail(int exitCode, const char* message, std::optional<Game::App::RunLog>& log) {
    std::fprintf(stderr, "busgame: %s\n", message);
    if (log) log->WriteToFileOnly(message);
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    Game::App::AppOptions options;
    if (auto exitCode = Game::App::ParseOptions(argc, argv, options)) return *exitCode;

    std::optional<Game::App::RunLog> log;
    try {
        Game::App::ApplyPlatformFacts(options);
        log.emplace(rt::Application::persistentDataPath(), spdlog::level::from_str(options.logLevel));
        if (!options.viewScene.empty()) return Game::App::RunSceneViewer(options);
        return Game::App::RunGame(options);
    } catch (const std::exception& e) {
        return Fail(1, e.what(), log);
    }
}
