#include <fmt/format.h>
#include <spdlog/common.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>

#include "app/app_options.h"
#include "app/app_setup.h"
#include "app/data_folder_lock.h"
#include "app/game_run.h"
#include "app/run_log.h"
#include "app/scene_viewer.h"
#include "app/usage_error.h"
#include "data/save/game_data_system.h"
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
    if (auto exitCode = Game::App::ParseOptions(argc, argv, options, std::cout, std::cerr)) return *exitCode;

    // Declared before the log: the folder stays locked until the log is closed.
    std::optional<Game::App::DataFolderLock> lock;
    std::optional<Game::App::RunLog> log;
    try {
        Game::App::ApplyPlatformFacts(options);
        lock.emplace(rt::Application::persistentDataPath());
        log.emplace(rt::Application::persistentDataPath(), spdlog::level::from_str(options.logLevel));
        if (!options.viewScene.empty()) return Game::App::RunSceneViewer(options);
        const int exitCode = Game::App::RunGame(options);
        // The exit save is the player's progress: a run that could not keep it did not end as asked.
        if (const auto& failure = Game::GameDataSystem::LastSaveFailure())
            return Fail(1, fmt::format("the last save failed: {0}", *failure).c_str(), log);
        return exitCode;
    } catch (const Game::App::UsageError& e) {
        return Fail(2, e.what(), log);
    } catch (const std::exception& e) {
        return Fail(1, e.what(), log);
    }
}
