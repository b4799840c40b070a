#include "data/save/game_data_system.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "core/common_utility.h"
#include "core/events/on_coin_count_changed_event_args.h"
#include "core/events/on_game_focus_changed_event_args.h"
#include "core/framework.h"
#include "core/log.h"
#include "data/save/save_file_reader.h"
#include "data/setting_utility.h"
#include "data/settings/game_setting.h"
#include "platform/app_facts/application.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_loop.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

namespace Game {

// Passes the engine's focus notifications on to the system while it is attached. Lives on its own
// object so that destroying it touches nothing else.
class GameDataSystem::FocusRelay : public rt::Component {
public:
    void Attach(GameDataSystem* system) { owner = system; }

protected:
    void OnApplicationFocus(bool hasFocus) override {
        if (owner != nullptr) owner->OnApplicationFocus(hasFocus);
    }

private:
    GameDataSystem* owner = nullptr;
};

namespace {

constexpr int kStagesPerLevel = 5;
constexpr std::string_view kSaveFileName = "save.dat";
constexpr std::string_view kFocusRelayName = "GameDataFocusRelay";

// The UTF-8 bytes of the device identifier. An empty identifier (only --device-id "" gives one)
// would leave nothing to scramble with, so it is replaced by the identifier of a machine without a
// machine id: the save is still scrambled, and still reads back under the same empty identifier.
std::vector<std::uint8_t> DeviceKey() {
    std::string id = rt::Application::deviceUniqueIdentifier();
    if (id.empty()) id = rt::Application::DeriveDeviceIdentifier("");
    return {id.begin(), id.end()};
}

// Before the settings are loaded (and in tests without them) a new GameSetting's default holds.
int MaxLevelCount() {
    static const GameSetting defaults;
    const GameSetting* setting = SettingUtility::GameSetting();
    return (setting != nullptr ? setting : &defaults)->MaxLevelCount();
}

// Coin sums stop at the int range instead of wrapping into the opposite sign.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Counters stop at their largest value instead of wrapping to 0 (a wrapped launch count would
// read as a first launch).
void SaturatingIncrement(std::uint32_t& counter) {
    if (counter < std::numeric_limits<std::uint32_t>::max()) ++counter;
}

}  // namespace

std::optional<std::string> GameDataSystem::lastSaveFailure;

GameDataSystem::GameDataSystem(CreateKey key, std::unique_ptr<SaveFileWriter> writer)
    : GameSystem(key),
      encryptionBytes(DeviceKey()),
      saveFilePath(rt::Application::persistentDataPath() / kSaveFileName),
      writer(writer != nullptr ? std::move(writer) : std::make_unique<SaveFileWriter>()) {}

GameDataSystem::~GameDataSystem() {
    // Released without OnDisable when the application quits: the relay may outlive the system.
    if (FocusRelay* relay = focusRelay.Get()) relay->Attach(nullptr);
}

void GameDataSystem::IncreaseStage() {
    ++persistenceData.stage;
    ++persistenceData.currentStage;
    ++persistenceData.passLevel;
    if (persistenceData.stage > kStagesPerLevel) {
        persistenceData.stage = 1;
        persistenceData.currentStage = 1;
        IncreaseLevel();
    }
}

void GameDataSystem::IncreaseLevel() {
    ++persistenceData.level;
    ++persistenceData.currentLevel;
    if (persistenceData.level > MaxLevelCount()) {
        persistenceData.level = 1;
        persistenceData.currentLevel = 1;
    }
}

void GameDataSystem::IncreaseCoin(int value) {
    if (value == 0) return;
    persistenceData.coin = std::max(0, SaturatingAdd(persistenceData.coin, value));
    persistenceData.getCoinCount = SaturatingAdd(persistenceData.getCoinCount, value);
    if (rt::EventManager* events = Framework::EventComponent()) {
        events->Fire(this, OnCoinCountChangedEventArgs::Create(persistenceData.coin));
    }
}

void GameDataSystem::OmcreasePlayCount(bool pass) {
    persistenceData.nowLevelPlayCount = pass ? 1 : persistenceData.nowLevelPlayCount + 1;
}

void GameDataSystem::ClearSaveData() {
    persistenceData = PersistenceData{};
}

void GameDataSystem::SaveData() {
    autoSaveTimer = AutoSaveInterval;
    needSave = true;
}

void GameDataSystem::SaveDataImmediate() {
    persistenceData.dataVersion = SaveFileVersion;
    try {
        if (!keptInPlace.empty()) {
            throw std::runtime_error(fmt::format("cannot save {0}: {1}", saveFilePath.string(), keptInPlace));
        }
        writer->Replace(saveFilePath,
                        SaveFileCodec::Encode(persistenceData, encryptionBytes, rt::Application::isEditor()));
    } catch (const std::exception& e) {
        lastSaveFailure = e.what();
        throw;
    }
    lastSaveFailure.reset();
}

// A missing file gives a new record. So does a file that cannot be read or is not a save, but the
// player's progress must not go with it: it is first moved aside, and if even that fails, no save
// of this run replaces it.
void GameDataSystem::LoadData() {
    persistenceData = PersistenceData{};
    keptInPlace.clear();
    const SaveFileContents contents = ReadSaveFile(saveFilePath);
    if (contents.state == SaveFileContents::State::Missing) return;
    std::string problem = contents.problem;
    if (contents.state == SaveFileContents::State::Read) {
        if (auto loaded = SaveFileCodec::Decode(contents.bytes, encryptionBytes, rt::Application::isEditor(),
                                                &problem)) {
            persistenceData = std::move(*loaded);
            return;
        }
    }
    try {
        const std::filesystem::path copy = MoveSaveAside(saveFilePath);
        Log::Error(fmt::format("the save {0} cannot be read ({1}); kept as {2}, starting a new record",
                               saveFilePath.string(), problem, copy.string()));
    } catch (const std::exception& e) {
        keptInPlace =
            fmt::format("it holds a save that cannot be read ({0}) and is kept ({1})", problem, e.what());
        Log::Error(
            fmt::format("the save {0} cannot be read ({1}) and stays where it is ({2}); this run's "
                        "new record is not saved over it",
                        saveFilePath.string(), problem, e.what()));
    }
}

void GameDataSystem::OnEnable() {
    GameSystem::OnEnable();
    LoadData();
    SaturatingIncrement(persistenceData.gameLaunchTimes);
    const double now = CommonUtility::UtcNow();
    if (persistenceData.gameLaunchTimes == 1) persistenceData.firstLaunchGameUtcTimestamp = now;
    if (persistenceData.lastLeaveGameUtcTime < 0) persistenceData.lastLeaveGameUtcTime = now;
    autoSaveTimer = AutoSaveInterval;
    SubscribeFocus();
}

// Only the scaled time counts, at most 1 s of it per frame, so a long hitch neither inflates the
// play time nor brings the automatic save forward by more than a second.
void GameDataSystem::OnUpdate(float elapseSeconds, float /*realElapseSeconds*/) {
    const float e = std::min(elapseSeconds, 1.0f);
    updateTotalPlayTimeTimer += e;
    if (updateTotalPlayTimeTimer >= 1) {
        updateTotalPlayTimeTimer -= 1;
        SaturatingIncrement(persistenceData.totalGameTime);
    }
    autoSaveTimer -= e;
    if (autoSaveTimer <= 0) {
        autoSaveTimer = AutoSaveInterval;
        needSave = true;
    }
    if (needSave) {
        needSave = false;
        SaveDataImmediate();
    }
}

void GameDataSystem::OnDisable() {
    GameSystem::OnDisable();
    UnsubscribeFocus();
    SaveDataImmediate();
}

void GameDataSystem::OnApplicationFocus(bool isFocus) {
    if (!isFocus) {
        persistenceData.lastLeaveGameUtcTime = CommonUtility::UtcNow();
        SaveDataImmediate();
    }
    if (rt::EventManager* events = Framework::EventComponent()) {
        events->Fire(this, OnGameFocusChangedEventArgs::Create(isFocus));
    }
}

// Without an engine or a scene (a bare test) nothing reports focus, so there is nothing to hear.
void GameDataSystem::SubscribeFocus() {
    rt::Engine* engine = rt::Engine::Current();
    if (engine == nullptr || engine->activeScene() == nullptr) return;
    rt::GameObject* host = engine->activeScene()->CreateGameObject(std::string(kFocusRelayName));
    FocusRelay* relay = host->AddComponent<FocusRelay>();
    relay->Attach(this);
    focusRelay = relay;
}

void GameDataSystem::UnsubscribeFocus() {
    if (FocusRelay* relay = focusRelay.Get()) {
        relay->Attach(nullptr);
        rt::Object::Destroy(relay->gameObject());
    }
    focusRelay = nullptr;
}

}  // namespace Game
