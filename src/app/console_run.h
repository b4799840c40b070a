#pragma once

#include <memory>
#include <string>

#include "app/app_options.h"
#include "platform/engine/engine_loop.h"

namespace Game::App {

// busgame --console ACTION: runs the debug console action once, at the first input phase after the
// game's flow has left start-up and the first load (the level is up, the save loaded, the game's
// systems registered their actions), then ends the run: the action asks for the quit itself (the
// clear-save action does), else this does. Quitting in order loses focus first, so the save on disk
// holds what the action left in the record. Main thread; lives as long as the engine runs.
class ConsoleRun {
public:
    ConsoleRun(std::string action, rt::Engine& engine);
    ~ConsoleRun();
    ConsoleRun(const ConsoleRun&) = delete;
    ConsoleRun& operator=(const ConsoleRun&) = delete;

    // After the run: throws std::runtime_error with one line starting "--console: " when the action is
    // unknown ("--console: no debug console action 'x'; the actions are: 清空存档"), failed, or never
    // ran because the run ended first.
    void RequireRan() const;

private:
    void OnInput();

    std::string action_;
    rt::Engine& engine_;
    rt::Engine::HookId inputHook_ = 0;
    bool ran_ = false;
    std::string error_;  // why the action did not run through; empty while all is well
};

// The run of --console, or null without it.
std::unique_ptr<ConsoleRun> StartConsoleRun(const AppOptions& options, rt::Engine& engine);

}  // namespace Game::App
