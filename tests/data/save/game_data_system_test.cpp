/*
 * Follows GameDataSystem from launch to exit, mostly through what it leaves in save.dat: new and
 * repeated launches, damaged and older saves, progress and coins, timed and failed saves, and
 * focus changes. The fixture boots an engine with a root and a registry and fixes the data folder,
 * device identifier and clock before a system is created. Create launches the system, which loads
 * the save if there is one; RemoveSelf ends it and writes it. Tests advance time with Step and
 * read the file back through SaveFileCodec, with the key of the same device and the current editor
 * or device mode.
 */
#include "data/save/game_data_system.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/common_utility.h"
#include "core/core_world.h"
#include "core/events/on_coin_count_changed_event_args.h"
#include "core/events/on_game_focus_changed_event_args.h"
#include "data/save/save_file_codec.h"
#include "data/setting_utility.h"
#include "data/settings/game_setting.h"
#include "platform/app_facts/app_facts_test_reset.h"
#include "platform/app_facts/application.h"
#include "platform/engine/scene.h"
#include "platform/framework/event_manager.h"
#include "platform/json/record_io.h"
#include "save_test_support.h"

namespace Game {
namespace {

namespace fs = std::filesystem;

constexpr double kStart = 1767225600;  // 2026-01-01 00:00:00 UTC
constexpr const char* kDevice = "3b1f0c9e2d7a4f68a5c1e0b9d8f7a6c5b4e3d2c1f0a9b8c7d6e5f4a3b2c1d0e9";

// The launch scene's spine (root and registry) with the data folder in a temp folder, a fixed
// device identifier and a fixed clock. Frames of 0.5 s keep play-time and save-timer sums exact.
class GameDataSystemTest : public test::CoreWorld {
protected:
    static constexpr double kFrame = 0.5;

    void SetUp() override {
        rt::EngineConfig config;
        config.fixedDeltaTime = 0.5f;  // long frames need few physics steps
        // At 0.5 s a step this allows 8 s of physics in a frame, so the 5 s frame used below,
        // which needs 10 steps, stays under the limit.
        config.maxFixedStepsPerFrame = 16;
        Boot(config);
        // Clears the application facts first, so that the folder and identifier set next are not
        // mixed with those of an earlier test.
        rt::ResetApplicationForTests();
        rt::Application::SetPersistentDataPath(folder.path());
        rt::Application::SetDeviceUniqueIdentifier(kDevice);
        CommonUtility::SetUtcStart(kStart);
        AddRoot();
        registry = AddRegistry();
    }
    void TearDown() override {
        // The engine goes first: its orderly exit still saves into the folder.
        CoreWorld::TearDown();
        rt::ResetApplicationForTests();
    }

    static GameDataSystem* Create() { return SystemBase::Create<GameDataSystem>(); }
    // Removing saves (OnDisable); the new instance loads that save.
    static GameDataSystem* Relaunch(GameDataSystem* system) {
        // The old system ends here, so callers overwrite their pointer with the one returned.
        system->RemoveSelf();
        return Create();
    }

    // Built here without asking the system, so that a test can compare SaveFilePath with it.
    fs::path SavePath() const { return folder.path() / "save.dat"; }
    // Derived from the identifier set in SetUp. A test that sets another identifier has to derive
    // its own key.
    static std::vector<std::uint8_t> Key() { return test::KeyOf(kDevice); }
    // The JSON text of the save as written, unscrambled on devices.
    std::string SavedText() const {
        const std::string bytes = test::ReadBytes(SavePath());
        // XOR with the same key undoes itself, so the helper that scrambles also unscrambles.
        return rt::Application::isEditor() ? bytes : test::Xor(bytes, Key());
    }
    // Empty when the bytes do not decode, which lets a test ask whether a valid save was written.
    // The mode is the current one, so it must not change between the save and this call.
    std::optional<PersistenceData> Saved() const {
        return SaveFileCodec::Decode(test::ReadBytes(SavePath()), Key(), rt::Application::isEditor());
    }

    // Events posted through the event manager, recorded once dispatched.
    void ListenToEvents() {
        events = Spawn("Events")->AddComponent<rt::EventManager>();
        events->Subscribe(OnCoinCountChangedEventArgs::UniqueId(),
                          rt::EventHandler::Bind(this, &GameDataSystemTest::OnCoinCountChanged));
        events->Subscribe(OnGameFocusChangedEventArgs::UniqueId(),
                          rt::EventHandler::Bind(this, &GameDataSystemTest::OnGameFocusChanged));
        Step(1, kFrame);  // the root resolves the manager when it starts
    }
    void OnCoinCountChanged(void*, rt::GameEventArgs& e) {
        // The count is copied out during the dispatch, so nothing relies on the event object
        // afterwards.
        coinEvents.push_back(static_cast<OnCoinCountChangedEventArgs&>(e).Count());
    }
    void OnGameFocusChanged(void*, rt::GameEventArgs& e) {
        focusEvents.push_back(static_cast<OnGameFocusChangedEventArgs&>(e).IsFocus());
    }

    // Members are destroyed after TearDown, so the folder is still there for the save made while
    // the engine shuts down.
    test::TempFolder folder;
    SystemEntry* registry = nullptr;
    rt::EventManager* events = nullptr;
    std::vector<int> coinEvents;
    std::vector<bool> focusEvents;
};

// What a first launch shows: the launch, level, stage and play counts begin at 1, passed levels,
// coins and play time at 0, and both timestamps at the launch time. The damaged-save tests use it
// too, since such a launch must carry over nothing.
void ExpectNewRecord(const GameDataSystem& data, double now) {
    EXPECT_EQ(data.GameLaunchTimes(), 1u);
    EXPECT_EQ(data.FirstLaunchGameUtcTimestamp(), now);
    EXPECT_EQ(data.LastLeaveGameUtcTime(), now);
    EXPECT_EQ(data.TotalGameTime(), 0u);
    EXPECT_EQ(data.Level(), 1);
    EXPECT_EQ(data.CurrentLevel(), 1);
    EXPECT_EQ(data.Stage(), 1);
    EXPECT_EQ(data.CurrentStage(), 1);
    EXPECT_EQ(data.PassLevel(), 0);
    EXPECT_EQ(data.Coin(), 0);
    EXPECT_EQ(data.GetAllCoin(), 0);
    EXPECT_EQ(data.PlayCount(), 1);
    EXPECT_EQ(data.VariantName(), "Default");
    EXPECT_EQ(data.VariantVersion(), 0);
    EXPECT_EQ(data.QualityLevel(), 0);
    EXPECT_FALSE(data.IsMute());
}

TEST_F(GameDataSystemTest, FirstLaunchStartsANewRecordAndTheSecondKeepsTheFirstLaunchTime) {
    GameDataSystem* data = Create();
    EXPECT_EQ(GameDataSystem::Get(), data);
    EXPECT_EQ(data->SaveFilePath(), SavePath());
    ExpectNewRecord(*data, kStart);
    EXPECT_FALSE(fs::exists(SavePath())) << "starting does not save";

    // An hour later, so a first-launch time that was written again would differ.
    CommonUtility::SetUtcStart(kStart + 3600);
    data = Relaunch(data);
    EXPECT_EQ(data->GameLaunchTimes(), 2u);
    EXPECT_EQ(data->FirstLaunchGameUtcTimestamp(), kStart);
    EXPECT_EQ(data->LastLeaveGameUtcTime(), kStart) << "set once, then only by focus loss";
}

TEST_F(GameDataSystemTest, EveryFieldSurvivesARelaunchInEditorAndDeviceMode) {
    struct Mode {
        const char* name;
        bool editor;
    };
    for (const Mode mode : {Mode{"editor", true}, Mode{"device", false}}) {
        SCOPED_TRACE(mode.name);
        // Ending the system writes a save, so the file of the round before has to go or this
        // launch would not be a first one.
        fs::remove(SavePath());
        // Set before Create, because the mode decides both how a save is read at launch and how it
        // is written.
        rt::Application::SetEditor(mode.editor);
        // Read from the clock instead of using kStart, as the first round has already moved time
        // on by 1.5 s.
        const double launchedAt = CommonUtility::UtcNow();
        GameDataSystem* data = Create();
        data->IncreaseCoin(25);
        // Two passes take the stage from 1 to 3 and the passed levels from 0 to 2, still within
        // the first level.
        data->IncreaseStage();
        data->IncreaseStage();
        data->OmcreasePlayCount(false);
        // Text outside ASCII has to come through both the JSON and the scrambling unchanged.
        data->SetVariantName("春节版");
        data->SetVariantVersion(3);
        data->SetQualityLevel(2);
        data->SetIsMute(true);
        Step(3, kFrame);  // 1.5 s of play

        data = Relaunch(data);
        EXPECT_EQ(test::ReadBytes(SavePath()).front() == '{', mode.editor) << "plain text only in the editor";
        EXPECT_EQ(data->GameLaunchTimes(), 2u);
        EXPECT_EQ(data->Coin(), 25);
        EXPECT_EQ(data->GetAllCoin(), 25);
        EXPECT_EQ(data->Stage(), 3);
        EXPECT_EQ(data->CurrentStage(), 3);
        EXPECT_EQ(data->PassLevel(), 2);
        EXPECT_EQ(data->PlayCount(), 2);
        EXPECT_EQ(data->VariantName(), "春节版");
        EXPECT_EQ(data->VariantVersion(), 3);
        EXPECT_EQ(data->QualityLevel(), 2);
        EXPECT_TRUE(data->IsMute());
        // Play time is given in whole seconds, so 1.5 s reads as 1.
        EXPECT_EQ(data->TotalGameTime(), 1u);
        EXPECT_EQ(data->FirstLaunchGameUtcTimestamp(), launchedAt);
        data->RemoveSelf();
    }
}

TEST_F(GameDataSystemTest, AWrittenSaveHasTheMembersInFieldOrder) {
    // Editor mode leaves the file as plain JSON, which can be parsed as it stands.
    rt::Application::SetEditor(true);
    Create()->SaveDataImmediate();
    // The ordered type keeps members as they appear in the text; the default json type would sort
    // them by name and hide a wrong order.
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(SavedText());
    std::vector<std::string> names;
    for (const auto& member : json.items()) names.push_back(member.key());
    EXPECT_EQ(names, test::SaveMemberOrder());
    EXPECT_EQ(json["dataVersion"], GameDataSystem::SaveFileVersion);
}

TEST_F(GameDataSystemTest, ADamagedSaveIsKeptBesideTheNewRecordWithoutReplacingAnEarlierCopy) {
    PersistenceData played;
    played.coin = 77;
    // Encoded as plain JSON, so that the cases can cut it short or apply another key before it
    // goes into the file.
    const std::string valid = SaveFileCodec::Encode(played, Key(), true);
    const std::string otherDevice = rt::Application::DeriveDeviceIdentifier("another machine");
    struct Case {
        const char* name;
        std::string bytes;  // as they stand in save.dat
    };
    // Apart from the foreign key and the empty file, the cases use the right key, so they
    // unscramble properly and fail on their content. The garbage passes its length, 11, because
    // its second byte is zero and would otherwise end the string. In the case with the wrong
    // member type the coin value is readable, yet the record is refused as a whole.
    const Case cases[] = {
        {"garbage", test::Xor(std::string("\x7f\x00garbage\xff\xfe", 11), Key())},
        {"truncated JSON", test::Xor(valid.substr(0, valid.size() - 20), Key())},
        {"JSON null", test::Xor("null", Key())},
        {"wrong member type", test::Xor(R"({"coin": 12, "level": "three"})", Key())},
        {"another device's key", test::Xor(valid, test::KeyOf(otherDevice))},
        {"empty", ""},
    };
    // Each launch finds a new damaged file; the copies of the earlier ones stay as they were.
    std::vector<std::pair<fs::path, std::string>> kept;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteBytes(SavePath(), c.bytes);
        GameDataSystem* data = Create();
        ExpectNewRecord(*data, kStart);
        EXPECT_FALSE(fs::exists(SavePath())) << "moved aside";
        // The name is built before the entry is added: the first copy is save.dat.bad, the second
        // save.dat.bad.1, and the sixth save.dat.bad.5.
        kept.emplace_back(kept.empty() ? folder.path() / "save.dat.bad"
                                       : folder.path() / fmt::format("save.dat.bad.{0}", kept.size()),
                          c.bytes);
        // Goes over every copy made so far, so a later launch that overwrote an earlier one is
        // caught.
        for (const auto& [copy, bytes] : kept) EXPECT_EQ(test::ReadBytes(copy), bytes) << copy;

        data->SaveDataImmediate();
        EXPECT_TRUE(Saved().has_value()) << "the new record is saved in its place";
        data->RemoveSelf();
        // Comes after RemoveSelf, which writes the save once more.
        fs::remove(SavePath());
    }
}

TEST_F(GameDataSystemTest, SomethingThatIsNoFileInTheSavesPlaceIsMovedAsideWhole) {
    test::WriteBytes(SavePath() / "inside", "kept");  // a folder where the save goes
    GameDataSystem* data = Create();
    ExpectNewRecord(*data, kStart);
    // The folder was moved with its contents, which also frees the name for the save that follows.
    EXPECT_EQ(test::ReadBytes(folder.path() / "save.dat.bad" / "inside"), "kept");
    data->SaveDataImmediate();
    EXPECT_TRUE(Saved().has_value());
}

TEST_F(GameDataSystemTest, AnotherDevicesSaveLoadsAsANewRecord) {
    PersistenceData theirs;
    theirs.coin = 500;
    theirs.gameLaunchTimes = 9;
    const std::string otherDevice = rt::Application::DeriveDeviceIdentifier("another machine");
    // False selects the device form, so these bytes are scrambled with a key that this device does
    // not have.
    const std::string bytes = SaveFileCodec::Encode(theirs, test::KeyOf(otherDevice), false);
    test::WriteBytes(SavePath(), bytes);
    ExpectNewRecord(*Create(), kStart);
    EXPECT_EQ(test::ReadBytes(folder.path() / "save.dat.bad"), bytes) << "their progress is kept";
}

TEST_F(GameDataSystemTest, TheLaunchCountStopsAtItsLargestValue) {
    PersistenceData old;
    // One more launch would wrap the unsigned count to 0, and a returning player could then be
    // taken for a new one.
    old.gameLaunchTimes = std::numeric_limits<std::uint32_t>::max();
    // One day, 86400 s, before the launch, so replacing it with the current time would show.
    old.firstLaunchGameUtcTimestamp = kStart - 86400;
    test::WriteBytes(SavePath(), SaveFileCodec::Encode(old, Key(), false));
    GameDataSystem* data = Create();
    EXPECT_EQ(data->GameLaunchTimes(), std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(data->FirstLaunchGameUtcTimestamp(), kStart - 86400) << "not taken for a first launch";
}

TEST_F(GameDataSystemTest, AnOlderFormatVersionLoadsItsValuesAndIsStoredBackAsTheCurrentOne) {
    for (const bool editor : {true, false}) {
        SCOPED_TRACE(editor ? "editor" : "device");
        rt::Application::SetEditor(editor);
        PersistenceData old;
        // The current format is 1, so this stands for a save from before it. The values must load
        // as they are, with the launch count going from 4 to 5.
        old.dataVersion = 0;
        old.coin = 42;
        old.level = 3;
        old.currentLevel = 3;
        old.gameLaunchTimes = 4;
        old.firstLaunchGameUtcTimestamp = kStart - 86400;
        // A minute before the launch. Starting up must keep this time and not put the current one
        // in its place.
        old.lastLeaveGameUtcTime = kStart - 60;
        test::WriteBytes(SavePath(), SaveFileCodec::Encode(old, Key(), editor));

        GameDataSystem* data = Create();
        EXPECT_EQ(data->Coin(), 42);
        EXPECT_EQ(data->Level(), 3);
        EXPECT_EQ(data->GameLaunchTimes(), 5u);
        EXPECT_EQ(data->FirstLaunchGameUtcTimestamp(), kStart - 86400);
        EXPECT_EQ(data->LastLeaveGameUtcTime(), kStart - 60);

        data->SaveDataImmediate();
        // The version is raised when the record is written, so the file is checked and not just
        // the loaded values.
        EXPECT_EQ(nlohmann::json::parse(SavedText())["dataVersion"], 1);
        data->RemoveSelf();
    }
}

TEST_F(GameDataSystemTest, StagesWrapIntoLevelsAndLevelsWrapAfterTheLastOne) {
    struct Case {
        // The expected level is stagesPassed / 5, wrapped by the cycle, plus 1; the stage is
        // stagesPassed % 5 plus 1. With a cycle of 3, 14 passes give 14 / 5 = 2, level 3, and 14 %
        // 5 = 4, stage 5. One more pass gives 15 / 5 = 3, which wraps to level 1, stage 1.
        std::optional<int> maxLevelCount;  // the loaded GameSetting's, or none loaded
        int stagesPassed;
        int level;
        int stage;
    };
    // Five stages a level; a cycle of five levels while no GameSetting is loaded.
    const Case cases[] = {
        {std::nullopt, 1, 1, 2},
        {std::nullopt, 4, 1, 5},
        {std::nullopt, 5, 2, 1},
        {std::nullopt, 6, 2, 2},
        {std::nullopt, 24, 5, 5},
        {std::nullopt, 25, 1, 1},
        {std::nullopt, 26, 1, 2},
        {3, 14, 3, 5},
        {3, 15, 1, 1},
        {7, 15, 4, 1},
    };
    GameDataSystem* data = Create();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.stagesPassed << " stages, cycle " << c.maxLevelCount.value_or(0));
        GameSetting setting;
        if (c.maxLevelCount) {
            // The doubled braces come out of the formatting as single ones, for example
            // {"maxLevelCount": 3}.
            rt::ReadRecordText(fmt::format(R"({{"maxLevelCount": {0}}})", *c.maxLevelCount), setting,
                               "GameSetting");
            SettingUtility::SetGameSetting(&setting);
        }
        // One system serves all cases, so the progress of the case before has to be cleared.
        data->ClearSaveData();
        for (int i = 0; i < c.stagesPassed; ++i) data->IncreaseStage();
        // Taken back before the loop turn ends, as the setting is a local object and the utility
        // would be left pointing at a destroyed one.
        SettingUtility::SetGameSetting(nullptr);
        EXPECT_EQ(data->Level(), c.level);
        EXPECT_EQ(data->CurrentLevel(), c.level);
        EXPECT_EQ(data->Stage(), c.stage);
        EXPECT_EQ(data->CurrentStage(), c.stage);
        EXPECT_EQ(data->PassLevel(), c.stagesPassed) << "never wraps";
    }
}

TEST_F(GameDataSystemTest, PlayCountRestartsOnAPassAndGrowsOnAFailure) {
    GameDataSystem* data = Create();
    // A new record starts at 1, so two failures bring it to 3.
    data->OmcreasePlayCount(false);
    data->OmcreasePlayCount(false);
    EXPECT_EQ(data->PlayCount(), 3);
    data->OmcreasePlayCount(true);
    EXPECT_EQ(data->PlayCount(), 1);
}

TEST_F(GameDataSystemTest, CoinsNeverGoBelowZeroWhileTheTotalCountsEveryChange) {
    ListenToEvents();
    GameDataSystem* data = Create();
    struct Change {
        int value;
        int coin;
        int allCoin;
        std::vector<int> events;  // every count posted so far
    };
    // The rows build on each other. Taking 10 from 3 coins stops at 0, while the total goes on to
    // 3 - 10 = -7. Adding 5 then gives 5 coins and a total of -2.
    const Change changes[] = {
        {3, 3, 3, {3}},
        {-10, 0, -7, {3, 0}},
        {0, 0, -7, {3, 0}},  // nothing happens, nothing is posted
        {5, 5, -2, {3, 0, 5}},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.value);
        // Copied before the change, so an event sent from inside IncreaseCoin would make the lists
        // differ.
        const std::vector<int> before = coinEvents;
        data->IncreaseCoin(c.value);
        EXPECT_EQ(data->Coin(), c.coin);
        EXPECT_EQ(data->GetAllCoin(), c.allCoin);
        EXPECT_EQ(coinEvents, before) << "queued, not sent at once";
        Step(1, kFrame);
        EXPECT_EQ(coinEvents, c.events);
    }
}

TEST_F(GameDataSystemTest, PlayTimeAndTheAutomaticSaveCountAtMostOneSecondPerFrame) {
    struct Case {
        const char* name;
        double firstFrame;
        std::uint32_t playedAfterFirstFrame;
        int framesUntilSave;  // further 0.5 s frames until the file appears
    };
    // Both cases reach 60 s of counted time: 0.5 + 119 * 0.5 in the first, 1 + 118 * 0.5 in the
    // second, where the 5 s frame counts as 1. After the first frame the whole seconds played are
    // 0 and 1.
    const Case cases[] = {
        {"steady frames: saved at 60 s", kFrame, 0, 119},
        {"a 5 s frame counts 1 s", 5.0, 1, 118},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left a file when its system was removed, and the loop below would take
        // it for the automatic save.
        fs::remove(SavePath());
        GameDataSystem* data = Create();
        Step(1, c.firstFrame);
        EXPECT_EQ(data->TotalGameTime(), c.playedAfterFirstFrame);

        int frames = 0;
        // The limit of 200 frames ends the loop if no save comes; the frame count then fails the
        // check below.
        while (!fs::exists(SavePath()) && frames < 200) {
            Step(1, kFrame);
            ++frames;
        }
        EXPECT_EQ(frames, c.framesUntilSave);
        EXPECT_EQ(data->TotalGameTime(), 60u);
        ASSERT_TRUE(Saved().has_value());
        // The file already holds the full 60 s, so the play time of a frame is added before that
        // frame saves.
        EXPECT_EQ(Saved()->totalGameTime, 60u);
        data->RemoveSelf();
    }
}

TEST_F(GameDataSystemTest, SaveDataWritesAtTheNextUpdateAndRestartsTheCountdown) {
    GameDataSystem* data = Create();
    Step(20, kFrame);  // 10 s into the countdown
    data->SaveData();
    EXPECT_FALSE(fs::exists(SavePath()));
    Step(1, kFrame);
    ASSERT_TRUE(fs::exists(SavePath()));

    // Removed so that the next write shows as the file coming back.
    fs::remove(SavePath());
    Step(118, kFrame);  // 59.5 s after the request: an unrestarted countdown would have saved
    EXPECT_FALSE(fs::exists(SavePath()));
    // The 120th frame since the request, 1 + 118 + 1, which makes the full 60 s at 0.5 s each.
    Step(1, kFrame);
    EXPECT_TRUE(fs::exists(SavePath()));
}

TEST_F(GameDataSystemTest, ClearSaveDataStartsOverInMemoryOnly) {
    GameDataSystem* data = Create();
    data->IncreaseCoin(8);
    data->SaveDataImmediate();
    const std::string before = test::ReadBytes(SavePath());

    data->ClearSaveData();
    EXPECT_EQ(data->Coin(), 0);
    // Clearing does not count as a launch, so this is 0 where a fresh launch shows 1, and the
    // leave time is back at its unset value, -1.
    EXPECT_EQ(data->GameLaunchTimes(), 0u);
    EXPECT_EQ(data->LastLeaveGameUtcTime(), -1);
    // Comparing the bytes shows that the file was neither rewritten nor removed.
    EXPECT_EQ(test::ReadBytes(SavePath()), before);
}

// Fails between write and rename while armed. Shares the switch with the test, as the system
// (and its writer) outlives the test body until the engine shuts down.
class FailingWriter : public SaveFileWriter {
public:
    // Takes a pointer to const: the writer reads the switch, and the test changes it through its
    // own pointer.
    explicit FailingWriter(std::shared_ptr<const bool> armed) : armed(std::move(armed)) {}

protected:
    void BeforeRename(const fs::path&) override {
        // Checked on every save, so one writer can succeed, fail and succeed again within a test.
        if (*armed) throw std::runtime_error("disk pulled");
    }

private:
    std::shared_ptr<const bool> armed;
};

TEST_F(GameDataSystemTest, AFailedSaveKeepsThePreviousFileAndReachesTheCaller) {
    auto armed = std::make_shared<bool>(false);
    GameDataSystem* data = SystemBase::Create<GameDataSystem>(std::make_unique<FailingWriter>(armed));
    data->IncreaseCoin(5);
    // Made while the switch is off, so there is a good file with 5 coins to fall back on.
    data->SaveDataImmediate();

    *armed = true;
    // Memory now has 15 coins. The file must go on saying 5 until a save succeeds.
    data->IncreaseCoin(10);
    try {
        data->SaveDataImmediate();
        ADD_FAILURE() << "expected the save to fail";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(SavePath().string()), std::string::npos) << e.what();
    }
    ASSERT_TRUE(Saved().has_value());
    EXPECT_EQ(Saved()->coin, 5);
    ASSERT_TRUE(GameDataSystem::LastSaveFailure().has_value()) << "kept for the program's exit code";
    EXPECT_NE(GameDataSystem::LastSaveFailure()->find(SavePath().string()), std::string::npos);

    // From the update loop the error leaves the registry's walk, and the engine reports it.
    data->SaveData();
    Step(1, kFrame);
    // One error, from the update. The failed direct call above threw to its caller and did not
    // reach the engine.
    ASSERT_EQ(hookErrors.size(), 1u);
    EXPECT_NE(hookErrors[0].hook.find("SystemEntry"), std::string::npos) << hookErrors[0].hook;
    EXPECT_NE(hookErrors[0].message.find(SavePath().string()), std::string::npos) << hookErrors[0].message;
    EXPECT_EQ(Saved()->coin, 5);
    *armed = false;
    // The switch is off again, so this save goes through and clears the recorded failure, and the
    // save on shutdown is not made to fail either.
    data->SaveDataImmediate();
    EXPECT_FALSE(GameDataSystem::LastSaveFailure().has_value()) << "a later save makes up for it";
}

TEST_F(GameDataSystemTest, AnEmptyDeviceIdentifierStillScramblesWithAStableKey) {
    // Replaces the fixture's identifier before Create, so the system works with the derived one
    // from its launch on.
    rt::Application::SetDeviceUniqueIdentifier("");
    GameDataSystem* data = Create();
    data->IncreaseCoin(11);
    data->SaveDataImmediate();

    const std::string bytes = test::ReadBytes(SavePath());
    EXPECT_NE(bytes.front(), '{') << "never plain text on a device";
    const std::optional<PersistenceData> saved =
        SaveFileCodec::Decode(bytes, test::KeyOf(rt::Application::DeriveDeviceIdentifier("")), false);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->coin, 11);

    // The second launch has to arrive at the same key, or it would set the save aside and start
    // with 0 coins.
    data = Relaunch(data);
    EXPECT_EQ(data->Coin(), 11);
    EXPECT_EQ(data->GameLaunchTimes(), 2u);
}

TEST_F(GameDataSystemTest, LosingFocusSavesAndEveryFocusChangeIsPosted) {
    ListenToEvents();
    GameDataSystem* data = Create();
    data->IncreaseCoin(2);
    Step(2, kFrame);  // 1.5 s since launch

    engine->SetApplicationFocus(false);
    // The clock stands at 1.5 s, including the 0.5 s from ListenToEvents, and the leave time is
    // kept in whole seconds. The time and the save are there as soon as the call returns, while
    // the event waits for the next frame.
    EXPECT_EQ(data->LastLeaveGameUtcTime(), kStart + 1);
    ASSERT_TRUE(Saved().has_value());
    EXPECT_EQ(Saved()->coin, 2);
    EXPECT_EQ(Saved()->lastLeaveGameUtcTime, kStart + 1);
    Step(1, kFrame);
    EXPECT_EQ(focusEvents, std::vector<bool>{false});

    // With the file gone, a save made on regaining focus would bring it back.
    fs::remove(SavePath());
    engine->SetApplicationFocus(true);
    Step(1, kFrame);
    EXPECT_EQ(focusEvents, (std::vector<bool>{false, true}));
    EXPECT_FALSE(fs::exists(SavePath())) << "regaining focus does not save";
}

TEST_F(GameDataSystemTest, AnOrderlyExitSavesThroughTheFocusLoss) {
    GameDataSystem* data = Create();
    // The scene object through which focus changes reach the system; it has to exist for the exit
    // save to happen.
    EXPECT_NE(scene->FindRoot("GameDataFocusRelay"), nullptr);
    data->IncreaseCoin(9);
    Step(4, kFrame);

    engine->Shutdown();
    // From here the test looks at the file alone, as the system may not outlive the shutdown.
    ASSERT_TRUE(Saved().has_value());
    EXPECT_EQ(Saved()->coin, 9);
    // Four frames of 0.5 s, so 2 s after the start.
    EXPECT_EQ(Saved()->lastLeaveGameUtcTime, kStart + 2);
}

TEST_F(GameDataSystemTest, DisablingTheRegistrySavesAndStopsListeningToFocus) {
    GameDataSystem* data = Create();
    data->IncreaseCoin(4);
    // Disabling the registry takes the system down with it: it saves at once and Get returns null.
    registry->SetEnabled(false);
    EXPECT_EQ(GameDataSystem::Get(), nullptr);
    ASSERT_TRUE(Saved().has_value());
    EXPECT_EQ(Saved()->coin, 4);

    // Gives the removal of the relay object a frame to take effect before looking for it.
    Step(1, kFrame);
    EXPECT_EQ(scene->FindRoot("GameDataFocusRelay"), nullptr);
    // Cleared first, so a listener left behind would give itself away by writing the file again.
    fs::remove(SavePath());
    engine->SetApplicationFocus(false);
    EXPECT_FALSE(fs::exists(SavePath()));
}

}  // namespace
}  // namespace Game
