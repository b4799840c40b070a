/*
 * Hooks a save-clearing action into the debug console when the system is enabled.
 */
#include "services/debug_console_system.h"

#include <string>

#include "data/save/game_data_system.h"
#include "platform/debug_console.h"
#include "platform/engine/engine_loop.h"

namespace Game {

void DebugConsoleSystem::OnEnable() {
    GameSystem::OnEnable();
    // The callback is a static function, so the registered action holds no pointer to this system.
    rt::DebugConsole::RegisterAction(std::string(ClearSaveActionName), &DebugConsoleSystem::ClearSaveAndQuit);
}

void DebugConsoleSystem::ClearSaveAndQuit() {
    if (GameDataSystem* data = GameDataSystem::Get()) data->ClearSaveData();
    if (rt::Engine* engine = rt::Engine::Current()) engine->RequestQuit();
}

}  // namespace Game
