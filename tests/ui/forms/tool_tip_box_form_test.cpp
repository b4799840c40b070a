#include "ui/forms/tool_tip_box_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "home_form_world.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"

namespace {

class ToolTipBoxFormTest : public test::HomeFormWorld {
protected:
    static bool Shown() { return Game::UIUtility::IsFormOpened(Game::ToolTipBoxForm::UniqueId()); }
};

TEST_F(ToolTipBoxFormTest, EachOpeningShowsARandomTipOfTheList) {
    rt::Random::InitState(7);
    std::set<std::string> seen;
    const Game::ToolTipBoxForm* form = nullptr;
    for (int opening = 0; opening < 60; ++opening) {
        form = Open<Game::ToolTipBoxForm>();
        ASSERT_NE(form, nullptr);
        const std::string& tip = form->Tips()->text();
        EXPECT_NE(std::find(form->TipsText().begin(), form->TipsText().end(), tip), form->TipsText().end()) << tip;
        seen.insert(tip);
        ASSERT_TRUE(StepUntil([] { return !Shown(); }, 70));
    }
    ASSERT_GE(form->TipsText().size(), 6u);
    ASSERT_LE(form->TipsText().size(), 10u);
    // 60 draws over at most 10 tips: with this seed every tip, the first and the last too, came up.
    EXPECT_EQ(seen.size(), form->TipsText().size());
}

TEST_F(ToolTipBoxFormTest, ClosesItselfOneSecondOfGameTimeAfterOpening) {
    struct Case {
        float timeScale;
        double stillShownAt, goneBy;  // unscaled seconds after the open step
    };
    for (const Case c : {Case{1, 0.95, 1.02}, Case{0.5, 1.95, 2.02}}) {
        SCOPED_TRACE(c.timeScale);
        rt::Time::SetTimeScale(c.timeScale);
        ASSERT_NE(Open<Game::ToolTipBoxForm>(), nullptr);
        StepSeconds(c.stillShownAt);
        EXPECT_TRUE(Shown());
        StepSeconds(c.goneBy - c.stillShownAt);
        EXPECT_FALSE(Shown());
    }
}

TEST_F(ToolTipBoxFormTest, TheFirstOpeningsTimerClosesAQuickReopeningEarly) {
    ASSERT_NE(Open<Game::ToolTipBoxForm>(), nullptr);
    StepSeconds(0.5);
    Game::UIUtility::CloseForm(Game::ToolTipBoxForm::UniqueId());
    Step();
    ASSERT_NE(Open<Game::ToolTipBoxForm>(), nullptr);
    ASSERT_TRUE(Shown());
    StepSeconds(0.6);  // about 1.1 s after the first opening, well under 1 s after the second
    EXPECT_FALSE(Shown());
    // The second opening's timer later finds the form closed and does nothing.
    StepSeconds(1);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(hookErrors.empty()) << hookErrors.front().message;
}

TEST_F(ToolTipBoxFormTest, OpenedAndAtOnceClosedLeavesNothingBehind) {
    ASSERT_NE(Open<Game::ToolTipBoxForm>(), nullptr);
    Game::UIUtility::CloseForm(Game::ToolTipBoxForm::UniqueId());
    StepSeconds(1.5);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(hookErrors.empty()) << hookErrors.front().message;
}

}  // namespace
