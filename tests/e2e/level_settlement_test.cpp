// The round after the race in the one-level run: the home screen before it, the settlement screen a
// second after the finish, its button pressed where it is drawn, the reward landing in the save once.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/system_base.h"
#include "bus/bus_player_control_input.h"
#include "data/save/game_data_system.h"
#include "e2e/level_play_world.h"
#include "platform/app_facts/application.h"
#include "platform/engine/time.h"
#include "support/temp_folder.h"
#include "ui/forms/failed_settlement_form.h"
#include "ui/forms/home_form.h"
#include "ui/forms/victory_settlement_form.h"
#include "ui/ui_utility.h"

namespace test {
namespace {

using Driver = Game::App::PlaySession::Driver;

class LevelSettlementTest : public LevelPlayWorld {
protected:
    // A level run over a fresh save in a scratch folder, with the settlement after the finish.
    void StartWithSave(const std::string& level, Driver driver) {
        rt::Application::SetPersistentDataPath(dataFolder.path());
        rt::Application::SetEditor(true);
        settle = true;
        Start(level, driver);
    }
    static bool HasControls() {
        return Bus()->GetComponent<Game::BusPlayerControlInput>(Game::BusPlayerControlInput::UniqueId()) != nullptr;
    }
    template <class Form>
    static bool Opened() {
        return Game::UIUtility::IsFormOpened(Form::UniqueId());
    }

    TempFolder dataFolder;
    // The save start-up loaded.
    static Game::GameDataSystem* Data() { return Game::GameDataSystem::Get(); }
};

TEST_F(LevelSettlementTest, TheAutopilotPressesTheVictoryButtonAndTheRewardIsPaidOnce) {
    StartWithSave("Level_1_1", Driver::Autopilot);
    // The autopilot starts the race in the frame the level is ready: the home screen shows before it.
    bool homeShown = false;
    ASSERT_TRUE(StepUntil([this] { return session->raceStarted(); }, 10,
                          [&] { homeShown = homeShown || (!session->raceStarted() && Opened<Game::HomeForm>()); }));
    EXPECT_TRUE(homeShown);
    Step();
    EXPECT_FALSE(Opened<Game::HomeForm>());  // closed at the race start

    // The player loses the controls at the finish line; the outcome is read a second later.
    ASSERT_TRUE(StepUntil([] { return !HasControls(); }, 120));
    const double finishedAt = rt::Time::time();
    ASSERT_TRUE(StepUntil([] { return Opened<Game::VictorySettlementForm>(); }, 3));
    EXPECT_NEAR(rt::Time::time() - finishedAt, 1.0, 0.1);
    ASSERT_TRUE(session->finished());
    ASSERT_TRUE(session->victory());
    EXPECT_EQ(Data()->Coin(), 0);

    ASSERT_TRUE(StepUntil([this] { return session->settlements() > 0; }, 6));
    Step();  // the run reads the payout in its next input phase
    const int paid = Data()->Coin();
    EXPECT_GE(paid, 40);
    EXPECT_LE(paid, 50);
    EXPECT_EQ(session->settledLine(), fmt::format("settled level=1 stage=1 coins={0} passLevel=0", paid));
    Step(static_cast<int>(3 / kFrameDelta));
    EXPECT_EQ(Data()->Coin(), paid);  // once
    EXPECT_FALSE(Opened<Game::VictorySettlementForm>());
}

// A crash opens the failure screen; a press at its button pays the smaller reward.
TEST_F(LevelSettlementTest, ACrashOpensTheFailureScreenWhoseButtonPaysTheSmallReward) {
    policy = [] { return true; };  // holds on through the first crossing
    StartWithSave("Level_1_2", Driver::Policy);
    ASSERT_TRUE(WaitReady());
    ASSERT_TRUE(StepUntil([this] { return session->finished(); }, 120));
    ASSERT_FALSE(session->victory());
    ASSERT_TRUE(StepUntil([this] { return Opened<Game::FailedSettlementForm>(); }, 3));
    EXPECT_TRUE(Opened<Game::FailedSettlementForm>());
    Step(static_cast<int>(0.5 / kFrameDelta));  // the panel has popped in
    const std::optional<rt::Vector2> button = Game::App::PlaySession::SettlementButtonScreenPosition();
    ASSERT_TRUE(button.has_value());
    session->Tap(*button);
    ASSERT_TRUE(StepUntil([this] { return session->settlements() > 0; }, 4)) << "the press missed the button";
    EXPECT_GE(Data()->Coin(), 5);
    EXPECT_LE(Data()->Coin(), 15);
}

}  // namespace
}  // namespace test
