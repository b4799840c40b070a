/*
 * Waits in an input-phase hook until the game's flow is past its loading nodes, runs the action
 * once and asks for the quit; a failure is kept as text until RequireRan throws it.
 */
#include "app/console_run.h"

#include <fmt/format.h>

#include <stdexcept>
#include <typeinfo>

#include "platform/debug_console.h"
#include "platform/engine/engine_log.h"
#include "procedure/game_procedure.h"
#include "procedure/nodes/first_load_node.h"
#include "procedure/nodes/game_start_up_init_node.h"

namespace Game::App {

ConsoleRun::ConsoleRun(std::string action, rt::Engine& engine) : action_(std::move(action)), engine_(engine) {
    inputHook_ = engine_.AddHook(rt::FramePhase::Input, "ConsoleRun", [this] { OnInput(); });
}

ConsoleRun::~ConsoleRun() {
    engine_.RemoveHook(inputHook_);
}

void ConsoleRun::OnInput() {
    if (ran_) return;
    const VisualProcedure::ProcedureNodeBase* node = VisualProcedure::GameProcedure::RunningNode();
    // typeid compares the exact class, so a node derived from either of these would count as past
    // loading.
    if (node == nullptr || typeid(*node) == typeid(VisualProcedure::GameStartUpInitNode) ||
        typeid(*node) == typeid(VisualProcedure::FirstLoadNode))
        return;
    // Set before the action runs, so one that throws is not tried again in a later frame.
    ran_ = true;
    rt::EngineLog().info("--console: running '{0}'", action_);
    try {
        rt::DebugConsole::RunAction(action_);
    } catch (const std::exception& e) {
        error_ = fmt::format("--console: {0}", e.what());
        rt::EngineLog().error("{0}", error_);
    }
    // Reached after a failure too, so a bad action still ends the run.
    engine_.RequestQuit();
}

void ConsoleRun::RequireRan() const {
    // Checked first, because a failed action also counts as run.
    if (!error_.empty()) throw std::runtime_error(error_);
    if (!ran_) {
        throw std::runtime_error(fmt::format(
            "--console: the run ended before the first level had loaded; '{0}' did not run", action_));
    }
}

std::unique_ptr<ConsoleRun> StartConsoleRun(const AppOptions& options, rt::Engine& engine) {
    if (options.consoleAction.empty()) return nullptr;
    return std::make_unique<ConsoleRun>(options.consoleAction, engine);
}

}  // namespace Game::App
