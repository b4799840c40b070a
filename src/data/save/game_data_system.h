#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/game_system.h"
#include "data/save/persistence_data.h"
#include "data/save/save_file_codec.h"
#include "data/save/save_file_writer.h"
#include "platform/engine/object.h"

namespace Game {

// Owns the player's saved record: loads it from <data folder>/save.dat when created, counts play
// time, and writes it back every 60 s, when the application loses focus and when the system is
// disabled. On devices the file is scrambled with the device identifier; in editor mode it is
// plain JSON (rt::Application::isEditor()).
//
// Runs in the registry's update walk (frame update phase). Focus changes reach it through a hidden
// FocusRelay component on a "GameDataFocusRelay" object that OnEnable adds to the active scene (the
// launch scene at start-up) and OnDisable destroys; the engine tells components, not systems, about
// focus. An orderly exit loses focus before it quits, so the focus save covers it.
//
// A save.dat that cannot be read (damaged, another device's, unreadable) loads as a new record, but
// is first renamed to save.dat.bad (or .bad.1, ...) and logged; one that cannot even be moved is never
// saved over: every save of that run fails instead.
//
// None of the operations below saves by itself; changes reach the file with the next save. Errors
// while saving (an unwritable folder) are not caught here: they reach the caller of the save.
class GameDataSystem : public GameSystem<GameDataSystem> {
public:
    using PersistenceData = Game::PersistenceData;

    static constexpr std::int32_t SaveFileVersion = SaveFileCodec::SaveFileVersion;
    static constexpr float AutoSaveInterval = 60;  // seconds of game time between automatic saves

    // Fixes the key and the file path, then (through Create) registers, enables and loads. `writer`
    // replaces the file on every save; tests pass one that fails on purpose.
    explicit GameDataSystem(CreateKey key, std::unique_ptr<SaveFileWriter> writer = nullptr);
    ~GameDataSystem() override;

    std::uint32_t TotalGameTime() const { return persistenceData.totalGameTime; }
    std::uint32_t GameLaunchTimes() const { return persistenceData.gameLaunchTimes; }
    double FirstLaunchGameUtcTimestamp() const { return persistenceData.firstLaunchGameUtcTimestamp; }
    double LastLeaveGameUtcTime() const { return persistenceData.lastLeaveGameUtcTime; }
    int Level() const { return persistenceData.level; }
    int CurrentLevel() const { return persistenceData.currentLevel; }
    int Stage() const { return persistenceData.stage; }
    int CurrentStage() const { return persistenceData.currentStage; }
    int PassLevel() const { return persistenceData.passLevel; }
    int Coin() const { return persistenceData.coin; }
    int GetAllCoin() const { return persistenceData.getCoinCount; }
    int PlayCount() const { return persistenceData.nowLevelPlayCount; }

    // Setting these changes the record only: nothing is fired and no save is requested.
    const std::string& VariantName() const { return persistenceData.variantName; }
    void SetVariantName(std::string value) { persistenceData.variantName = std::move(value); }
    int VariantVersion() const { return persistenceData.variantVersion; }
    void SetVariantVersion(int value) { persistenceData.variantVersion = value; }
    int QualityLevel() const { return persistenceData.QualityLevel; }
    void SetQualityLevel(int value) { persistenceData.QualityLevel = value; }
    bool IsMute() const { return persistenceData.isMute; }
    void SetIsMute(bool value) { persistenceData.isMute = value; }

    // Moves the player to `level`, `stage` (level and currentLevel, stage and currentStage); the pass
    // level, coins and play count stay. The program's jump to a chosen level.
    void SetCurrentPosition(int level, int stage) {
        persistenceData.level = persistenceData.currentLevel = level;
        persistenceData.stage = persistenceData.currentStage = stage;
    }
    // One stage passed: stage, currentStage and passLevel +1; past stage 5 the stage is 1 again
    // and the level goes up.
    void IncreaseStage();
    // level and currentLevel +1; past GameSetting's MaxLevelCount (5 while no GameSetting is
    // loaded) both are 1 again.
    void IncreaseLevel();
    // Adds `value` (negative spends) to coin and to getCoinCount, keeps coin at 0 or more and
    // posts OnCoinCountChangedEventArgs with the new coin count (when there is an event manager).
    // 0 does nothing.
    void IncreaseCoin(int value);
    // Attempts at the current stage: back to 1 after a pass, +1 after a failure.
    void OmcreasePlayCount(bool pass);
    // Replaces the record by a new one (all defaults); written with the next save.
    void ClearSaveData();
    // Saves at the next update and restarts the automatic-save countdown.
    void SaveData();
    // Writes the file now. Throws std::runtime_error naming the file when it cannot.
    void SaveDataImmediate();
    // Why the latest save of any instance failed; nothing once a later save succeeds, or before any.
    // Class-wide because the program asks after its orderly exit, when the system is gone.
    static const std::optional<std::string>& LastSaveFailure() { return lastSaveFailure; }

    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnEnable() override;
    void OnDisable() override;

    // <data folder>/save.dat, fixed at construction.
    const std::filesystem::path& SaveFilePath() const { return saveFilePath; }

private:
    class FocusRelay;
    friend void ResetSaveForTests();

    void LoadData();
    void OnApplicationFocus(bool isFocus);
    void SubscribeFocus();
    void UnsubscribeFocus();

    const std::vector<std::uint8_t> encryptionBytes;
    const std::filesystem::path saveFilePath;
    std::unique_ptr<SaveFileWriter> writer;
    bool needSave = false;
    float autoSaveTimer = AutoSaveInterval;  // seconds left until the next automatic save
    float updateTotalPlayTimeTimer = 0;      // fraction of a second of play not yet counted
    PersistenceData persistenceData;
    // Non-empty while save.dat holds an unreadable save that could not be moved aside: why saves
    // refuse to replace it.
    std::string keptInPlace;
    rt::WeakRef<FocusRelay> focusRelay;

    static std::optional<std::string> lastSaveFailure;
};

}  // namespace Game
