#pragma once

#include <functional>
#include <memory>

#include "platform/audio/audio_output.h"
#include "platform/tasks.h"
#include "procedure/procedure_test_reset.h"

namespace Game {

// The start-up routines of the first procedure node, run one after the other: resources, the save,
// the game variant, then the framework groups, settings, tables and the global systems. Each task
// completes when its steps are done and fails with the first error raised in them. Main thread only.
class GameStartUtility {
public:
    // Resources, then GameDataSystem (which loads the save), then the variant, then GameStartUpAsync.
    static rt::Task<void> StartLoadAsync();
    // Completes at once in editor resource mode; else asks the resource manager to initialise and
    // waits, checking once per frame, for its callback. No time-out.
    static rt::Task<void> InitResourceAsync();
    // Loads the variant setting, draws (or restores) the player's variant, creates GameVariantSystem
    // (without a configuration for the default game) and waits for the variant's asset list.
    static rt::Task<void> GameVariantLoadAsync();
    // Entity groups "Bus", "Camera" (1 pooled instance), "Npc", "Car"; UI groups "1" to the deepest
    // depth; settings; tables; the global systems in update order
    // (SceneSystem, EntitySystem, UISystem, CoroutineSystem, DebugConsoleSystem, QualitySystem,
    // SoundSystem, ReportEventSystem); the gray material; the black mask form, open and
    // opaque when this completes.
    static rt::Task<void> GameStartUpAsync();
    // The binary tables the game reads at start-up: none.
    static rt::Task<void> LoadTables();

    // Called once, right after GameDataSystem has loaded the save and before anything reads it (the
    // program's --play-level moves the saved position there). Empty: nothing. Cleared by the call.
    static void SetAfterSaveLoaded(std::function<void()> hook);
    // Opens the sound output SoundSystem plays through, once per start-up. Empty: the null output
    // (silent). The program sets the device opener; the setting stays for later runs.
    static void SetAudioOutputOpener(std::function<std::unique_ptr<rt::AudioOutput>()> opener);

private:
    friend void VisualProcedure::ResetProcedureForTests();
    static std::function<void()> afterSaveLoaded;
    static std::function<std::unique_ptr<rt::AudioOutput>()> audioOutputOpener;
};

}  // namespace Game
