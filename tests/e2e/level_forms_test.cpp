// A level played with its forms: every touch reaches the game through the UI event system and the
// driving panel, the black mask's block swallows touches, the in-level form's bar lets them through,
// and the bar follows the passengers to the finish.
#include <vector>

#include "bus/bus_player_control_input.h"
#include "e2e/level_play_world.h"
#include "platform/engine/screen.h"
#include "procedure/game_procedure.h"
#include "procedure/nodes/level_waiting_start_node.h"
#include "ui/forms/game_interface_form.h"
#include "ui/ui_utility.h"

namespace test {
namespace {

using Driver = Game::App::PlaySession::Driver;

class LevelFormsTest : public LevelPlayWorld {
protected:
    static Game::GameInterfaceForm* InLevelForm() {
        return Game::UIUtility::GetForm<Game::GameInterfaceForm>(Game::GameInterfaceForm::UniqueId());
    }
    // The shown segments' sprites as letters: p(ending), r(iding), d(elivered).
    static std::string Segments(const Game::GameInterfaceForm& form) {
        std::string looks;
        for (const auto& segment : form.LevelSliders().at(static_cast<size_t>(form.Index() - 1))->Slider()) {
            const auto& sprite = segment->sprite();
            looks += sprite == form.Green() ? 'r' : sprite == form.Yellow() ? 'd' : sprite == form.DefaultColor() ? 'p' : '?';
        }
        return looks;
    }
    static bool Touching() {
        auto* control = Bus()->GetComponent<Game::BusPlayerControlInput>(Game::BusPlayerControlInput::UniqueId());
        return control != nullptr && control->IsTouching();
    }
    static rt::Vector2 Centre() {
        return {static_cast<float>(rt::Screen::width()) / 2, static_cast<float>(rt::Screen::height()) / 2};
    }
};

TEST_F(LevelFormsTest, TheAutopilotsRunTurnsEverySegmentGreenThenYellow) {
    Start("Level_1_3", Driver::Autopilot);
    // The in-level panel opens at the race start, not while the level waits (the first load opens and
    // closes it once under the mask).
    bool openedEarly = false;
    ASSERT_TRUE(StepUntil([this] { return session->raceStarted(); }, 10, [&] {
        const auto* node = Game::VisualProcedure::GameProcedure::RunningNode();
        const bool waiting = node != nullptr && typeid(*node) == typeid(Game::VisualProcedure::LevelWaitingStartNode);
        openedEarly = openedEarly || (waiting && InLevelForm() != nullptr);
    }));
    EXPECT_FALSE(openedEarly);
    std::vector<std::string> states;
    ASSERT_TRUE(StepUntil([this] { return session->finished(); }, 240, [&] {
        if (const Game::GameInterfaceForm* form = InLevelForm()) {
            const std::string now = Segments(*form);
            if (states.empty() || states.back() != now) states.push_back(now);
        }
    }));
    ASSERT_NE(InLevelForm(), nullptr);
    EXPECT_EQ(InLevelForm()->Index(), 2);
    EXPECT_EQ(states, (std::vector<std::string>{"pp", "rp", "dp", "dr", "dd"}));
}

// Taps through the runner's API reach the panel unless the black mask's block is up.
TEST_F(LevelFormsTest, ATapStartsTheRaceUnlessTheBlackMasksBlockIsUp) {
    Start("Level_1_1", Driver::Player);
    ASSERT_TRUE(WaitReady());
    Game::UIUtility::EnableFullScreenUIBlock(true);
    session->Tap(Centre());
    Step(3);
    EXPECT_FALSE(session->raceStarted());
    Game::UIUtility::EnableFullScreenUIBlock(false);
    session->Tap(Centre());
    Step(3);
    EXPECT_TRUE(session->raceStarted());
    EXPECT_FALSE(Touching());  // pressed and released in one input phase
    EXPECT_FALSE(rt::PointerInput::Get().IsDown(0));
}

// A timeline touch on the in-level form's bar (window pixels from the top left) drives the bus.
TEST_F(LevelFormsTest, TouchesOnTheInLevelBarReachTheDrivingPanel) {
    const float barY = 258.0f * static_cast<float>(rt::Screen::width()) / 1080;  // the bar's middle
    Start("Level_1_1", Driver::Timeline,
          Game::App::TouchTimeline::Parse(fmt::format("down 0\nup 0\ndown 5 {0} {1}\n", rt::Screen::width() / 2, barY),
                                          "bar.txt"));
    ASSERT_TRUE(WaitReady());
    ASSERT_TRUE(StepUntil([this] { return session->raceStarted() && InLevelForm() != nullptr && !Touching(); }, 5));
    ASSERT_TRUE(StepUntil([] { return Touching(); }, 6)) << "the touch on the bar did not drive";
    EXPECT_TRUE(rt::PointerInput::Get().IsDown(0));
}

}  // namespace
}  // namespace test
