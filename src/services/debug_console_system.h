#pragma once

#include <string_view>

#include "core/game_system.h"

namespace Game {

// Adds the game's one action to the debug console: "清空存档" (clear save) replaces the saved record
// by a new one and asks the application to quit, so a tester's next launch is a first launch. The
// record reaches the file through the data system's own saves: an orderly exit loses focus first,
// which saves. Created once by start-up; the action stays registered for the whole run, also once
// the system is disabled.
class DebugConsoleSystem : public GameSystem<DebugConsoleSystem> {
public:
    static constexpr std::string_view ClearSaveActionName = "清空存档";

    explicit DebugConsoleSystem(CreateKey key) : GameSystem(key) {}

    // Registers the action.
    void OnEnable() override;

private:
    // GameDataSystem's ClearSaveData when one is registered, then the quit either way.
    static void ClearSaveAndQuit();
};

}  // namespace Game
