// The level loop of the game's own flow over the asset store: the touch that starts a race, the
// finish and the outcome read a second later, the settlement, and the level loaded next with the
// save's counters moved on. The race's end is made by the test (the win flag set, the finish event
// fired, as the passengers and the bus collision do), so each case decides its outcome.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "bus/bus_engine.h"
#include "bus/bus_player_control_input.h"
#include "bus/bus_stop.h"
#include "core/events/on_player_reach_finish_line_event_args.h"
#include "core/framework.h"
#include "data/save/game_data_system.h"
#include "e2e/level_loop_world.h"
#include "level/level_timer_system.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"
#include "platform/framework/event_manager.h"
#include "platform/framework/scene_manager.h"
#include "platform/splines/spline_mesh.h"
#include "ui/forms/game_interface_form.h"
#include "ui/forms/home_form.h"
#include "ui/ui_utility.h"

namespace test {
namespace {

class LevelLoopTest : public LevelLoopWorld {
protected:
    static rt::Vector2 Centre() {
        return {static_cast<float>(rt::Screen::width()) / 2, static_cast<float>(rt::Screen::height()) / 2};
    }
    // A tap on the driving panel, then the frames until the race runs.
    void StartRace() {
        session->Tap(Centre());
        ASSERT_TRUE(StepUntil([] { return Running("LevelRacingNode"); }, 1)) << "the tap started no race";
    }
    // The end of the race as the game makes it: the flag first, then the (queued) finish event.
    void Finish(bool win) {
        Game::LevelBusSystem::Get()->WinOrLose = win;
        Game::Framework::EventComponent()->Fire(this, Game::OnPlayerReachFinishLineEventArgs::Create(Bus()));
    }
    static bool HasControls() { return Bus()->ContainComponent(Game::BusPlayerControlInput::UniqueId()); }
    // The nodes switched to after the first visit of `node`.
    std::vector<std::string> VisitsAfter(std::string_view node) const {
        std::vector<std::string> after;
        bool seen = false;
        for (const NodeVisit& visit : visits) {
            if (seen) after.push_back(visit.node);
            seen = seen || visit.node == node;
        }
        return after;
    }
};

TEST_F(LevelLoopTest, ATouchStartsTheRaceOnceAndLaterTouchesOnlyDrive) {
    WriteSave(SaveAt(1, 1, 7, 3));
    StartFromSave();
    // Two touch-downs reach the game in one frame, a third a while later.
    session->Tap(Centre());
    session->Tap(Centre());
    ASSERT_TRUE(StepUntil([] { return Running("LevelRacingNode"); }, 1));
    Game::LevelTimerSystem* timer = Game::LevelTimerSystem::Get();
    ASSERT_NE(timer, nullptr);
    StepSeconds(0.5);
    session->Tap(Centre());
    StepSeconds(0.5);

    EXPECT_EQ(VisitsAfter("LevelWaitingStartNode"), (std::vector<std::string>{"LevelRacingNode"}));
    EXPECT_EQ(Game::LevelTimerSystem::Get(), timer);
    EXPECT_NEAR(timer->RacingSeconds(), rt::Time::time() - Visit("LevelRacingNode")->gameTime,
                2 * kFrameDelta)
        << "the timer runs from the first touch";
    EXPECT_TRUE(Bus()->ContainComponent(Game::BusEngine::UniqueId()));
    EXPECT_TRUE(Bus()->ContainComponent(Game::BusStop::UniqueId()));
    EXPECT_FALSE(Game::UIUtility::IsFormOpened(Game::HomeForm::UniqueId()));
    EXPECT_TRUE(Game::UIUtility::IsFormOpened(Game::GameInterfaceForm::UniqueId()));

    const auto starts = Events("qrt_pub_progress_start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]->values.at("Level"), "8");  // passLevel + 1
    EXPECT_EQ(starts[0]->values.at("games"), "3");
    EXPECT_TRUE(hookErrors.empty());
}

struct RaceEndCase {
    const char* name;
    bool winAtFinish;
    std::optional<bool> flagHalfwayThroughTheDelay;
    std::optional<double> secondFinishAfter;  // game s after the first finish event; 0: with it
    float timeScale;
    const char* outcome;
};
void PrintTo(const RaceEndCase& c, std::ostream* os) {
    *os << c.name;
}

class RaceEndTest : public LevelLoopTest, public testing::WithParamInterface<RaceEndCase> {};

TEST_P(RaceEndTest, TheFlagWhenTheSecondOfGameTimeEndsDecidesOnceAndOnlyOnce) {
    const RaceEndCase& c = GetParam();
    StartFromSave();
    StartRace();
    rt::Time::SetTimeScale(c.timeScale);
    Finish(c.winAtFinish);
    // Both queued for the same dispatch.
    bool finishedAgain = c.secondFinishAfter == 0.0;
    if (finishedAgain) Finish(c.winAtFinish);
    ASSERT_TRUE(StepUntil([] { return !HasControls(); }, 1)) << "the finish kept the controls";
    const double finishedAt = rt::Time::time();

    bool flipped = false;
    StepUntil([] { return false; }, 3.5 / c.timeScale,
              [&] {
                  const double since = rt::Time::time() - finishedAt;
                  if (c.flagHalfwayThroughTheDelay && !flipped && since >= 0.5) {
                      Game::LevelBusSystem::Get()->WinOrLose = *c.flagHalfwayThroughTheDelay;
                      flipped = true;
                  }
                  if (c.secondFinishAfter && !finishedAgain && since >= *c.secondFinishAfter) {
                      Finish(Game::LevelBusSystem::Get()->WinOrLose);
                      finishedAgain = true;
                  }
              });

    // The settlement waits for its button: nothing comes after it.
    EXPECT_EQ(VisitsAfter("LevelRacingNode"), (std::vector<std::string>{c.outcome}));
    const NodeVisit* outcome = Visit(c.outcome);
    ASSERT_NE(outcome, nullptr);
    EXPECT_NEAR(outcome->gameTime - finishedAt, 1.0, 1.5 * kFrameDelta);
    EXPECT_EQ(Events("qrt_pub_progress_result").size(), 1u);
    EXPECT_TRUE(hookErrors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RaceEndTest,
    testing::Values(RaceEndCase{"Win", true, std::nullopt, std::nullopt, 1, "GameWinNode"},
                    RaceEndCase{"Loss", false, std::nullopt, std::nullopt, 1, "GameLoseNode"},
                    RaceEndCase{"WonThenCrashedInTheDelay", true, false, std::nullopt, 1, "GameLoseNode"},
                    RaceEndCase{"FlagSetInTheDelay", false, true, std::nullopt, 1, "GameWinNode"},
                    RaceEndCase{"SecondFinishInTheSameFrame", true, std::nullopt, 0.0, 1, "GameWinNode"},
                    RaceEndCase{"SecondFinishDuringTheDelay", true, std::nullopt, 0.5, 1, "GameWinNode"},
                    RaceEndCase{"HalfSpeedWaitsOneGameSecond", false, std::nullopt, std::nullopt, 0.5f,
                                "GameLoseNode"}),
    [](const testing::TestParamInfo<RaceEndCase>& info) { return std::string(info.param.name); });

struct NextLevelCase {
    const char* name;
    int level, stage, passLevel, playCount, coins;
    bool win;
    const char* nextScene;
    int nextPassLevel, nextPlayCount;
};
void PrintTo(const NextLevelCase& c, std::ostream* os) {
    *os << c.name;
}

class NextLevelTest : public LevelLoopTest, public testing::WithParamInterface<NextLevelCase> {
protected:
    // The level scenes loaded now, by name ("Level_1_2").
    static std::vector<std::string> LoadedLevels() {
        std::vector<std::string> names;
        for (const std::string& asset : Game::Framework::SceneComponent()->GetLoadedSceneAssetNames())
            names.push_back(std::filesystem::path(asset).stem().string());
        return names;
    }
};

// The round after the finish: the result report, the settlement screen pressed, the finish report,
// the finished scene unloaded and the next loaded, the counters moved on and the loading reported.
TEST_P(NextLevelTest, TheOutcomeMovesThePositionAndTheCountersOn) {
    const NextLevelCase& c = GetParam();
    Game::PersistenceData record = SaveAt(c.level, c.stage, c.passLevel, c.playCount);
    record.coin = record.getCoinCount = c.coins;
    WriteSave(record);
    StartFromSave();
    const std::string finished = fmt::format("Level_{0}_{1}", c.level, c.stage);
    ASSERT_EQ(LoadedLevels(), std::vector<std::string>{finished});
    StartRace();
    StepSeconds(0.5);
    Finish(c.win);

    // Where the bus stood and how much of the route was behind it as the outcome was read.
    const char* settlement = c.win ? "GameWinNode" : "GameLoseNode";
    std::optional<rt::Vector3> busAtOutcome;
    double progressAtOutcome = 0;
    std::vector<std::vector<std::string>> scenes;  // while the next level loads, repeats dropped
    bool pressed = false;
    ASSERT_TRUE(StepUntil(
        [this] { return Visit("LevelWaitingStartNode", 2) != nullptr; }, 15,
        [&] {
            if (!busAtOutcome && Running(settlement)) {
                busAtOutcome = Bus()->transform()->position();
                progressAtOutcome = Route()->PathGenerator()->clipFrom();
            }
            if (!pressed) {
                if (auto button = Game::App::PlaySession::SettlementButtonScreenPosition()) {
                    session->Tap(*button);
                    pressed = true;
                }
            }
            if (Visit("LoadNextLevelNode") != nullptr && (scenes.empty() || scenes.back() != LoadedLevels()))
                scenes.push_back(LoadedLevels());
        }))
        << "the next level never waited for its touch";

    EXPECT_EQ(scenes, (std::vector<std::vector<std::string>>{{finished}, {}, {c.nextScene}}));
    const Game::GameDataSystem* data = Game::GameDataSystem::Get();
    EXPECT_EQ(fmt::format("Level_{0}_{1}", data->CurrentLevel(), data->CurrentStage()), c.nextScene);
    EXPECT_EQ(data->PassLevel(), c.nextPassLevel);
    EXPECT_EQ(data->PlayCount(), c.nextPlayCount);
    EXPECT_TRUE(Game::UIUtility::IsFormOpenedOrOpening(Game::HomeForm::UniqueId()));
    EXPECT_FALSE(Game::UIUtility::IsFormOpened(Game::GameInterfaceForm::UniqueId()));

    // Both reports of the round name the player's level and attempt before they move on, and the outcome.
    const auto expectRound = [&c](const rt::AttributionEventValues& values) {
        EXPECT_EQ(values.at("Level"), std::to_string(c.passLevel + 1));
        EXPECT_EQ(values.at("games"), std::to_string(c.playCount));
        EXPECT_EQ(values.at("level_state"), c.win ? "victory" : "fail");
    };
    const auto results = Events("qrt_pub_progress_result");
    ASSERT_EQ(results.size(), 1u);
    const auto& result = results[0]->values;
    expectRound(result);
    // Headless frames come at 60 a second; the race average starts at 30 and halves its way there.
    EXPECT_GE(std::stoi(result.at("level_fps")), 55);
    EXPECT_LE(std::stoi(result.at("level_fps")), 60);
    const double raced = Visit(settlement)->unscaledTime - Visit("LevelRacingNode")->unscaledTime;
    EXPECT_NEAR(std::stod(result.at("level_gameslength")), raced, 2 * kFrameDelta);
    EXPECT_NEAR(std::stod(result.at("player_progress")), progressAtOutcome, 1e-4);
    ASSERT_TRUE(busAtOutcome.has_value());
    EXPECT_NEAR(std::stod(result.at("player_road_x")), busAtOutcome->x, 0.01);
    EXPECT_NEAR(std::stod(result.at("player_road_y")), busAtOutcome->y, 0.01);
    EXPECT_NEAR(std::stod(result.at("player_road_z")), busAtOutcome->z, 0.01);

    // Sent as the screen goes, before the position moves on.
    const auto finishes = Events("qrt_pub_progress_finish");
    ASSERT_EQ(finishes.size(), 1u);
    const auto& finish = finishes[0]->values;
    expectRound(finish);
    EXPECT_EQ(std::stoi(finish.at("level_coin")), data->Coin() - c.coins);
    EXPECT_GT(data->Coin(), c.coins);
    EXPECT_EQ(std::stoi(finish.at("sum_coin")), data->GetAllCoin());

    // Sent once the next level is up, with the counters moved on; the time starts under the full mask.
    const auto loadings = Events("qrt_pub_progress_levelloading");
    ASSERT_EQ(loadings.size(), 1u);
    const auto& loading = loadings[0]->values;
    EXPECT_EQ(loading.at("Level"), std::to_string(c.nextPassLevel + 1));
    EXPECT_EQ(loading.at("games"), std::to_string(c.nextPlayCount));
    const double between =
        Visit("LevelWaitingStartNode", 2)->unscaledTime - Visit("LoadNextLevelNode")->unscaledTime;
    EXPECT_LE(std::stod(loading.at("LoadTime")), (between - 0.3) * 1000 + 1);
    EXPECT_GT(std::stod(loading.at("LoadTime")), 0);
    EXPECT_TRUE(hookErrors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NextLevelTest,
    testing::Values(NextLevelCase{"WinAtStageTwo", 1, 2, 1, 2, 10, true, "Level_1_3", 2, 1},
                    NextLevelCase{"LossAtStageTwo", 1, 2, 1, 2, 10, false, "Level_1_2", 1, 3},
                    NextLevelCase{"WinAtStageFive", 1, 5, 4, 1, 0, true, "Level_2_1", 5, 1},
                    NextLevelCase{"WinAtTheLastCitysLastStage", 5, 5, 24, 2, 0, true, "Level_1_1", 25, 1}),
    [](const testing::TestParamInfo<NextLevelCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace test
