#include "ui/forms/loading_form.h"

#include <gtest/gtest.h>

#include <string>

#include "home_form_world.h"
#include "platform/tweening/tween_manager.h"

namespace {

class LoadingFormTest : public test::HomeFormWorld {
protected:
    void SetUp() override {
        HomeFormWorld::SetUp();
        form = Open<Game::LoadingForm>();
        ASSERT_NE(form, nullptr);
    }
    // The label agrees with the stored percentage; answers the percentage.
    int Shown() const {
        const int p = form->CurrentProgress();
        EXPECT_EQ(form->ProgressText()->text(), fmt::format("{0:02}%", p));
        return p;
    }

    Game::LoadingForm* form = nullptr;
};

TEST_F(LoadingFormTest, OpensAtZeroAndShowsClampedPaddedPercentages) {
    EXPECT_EQ(form->ProgressText()->text(), "00%");
    struct Case {
        int p;
        const char* text;
    };
    const Case cases[] = {{5, "05%"}, {42, "42%"}, {100, "100%"}, {150, "100%"}, {-3, "00%"}, {0, "00%"}, {9, "09%"}};
    for (const Case& c : cases) {
        form->UpdateProgress(c.p, 0);
        EXPECT_EQ(form->ProgressText()->text(), c.text) << c.p;
        EXPECT_EQ(form->CurrentProgress(), std::stoi(c.text)) << c.p;
    }
}

TEST_F(LoadingFormTest, ReopeningStartsAgainFromZero) {
    form->UpdateProgress(70, 0);
    Game::UIUtility::CloseForm(Game::LoadingForm::UniqueId());
    Step();
    form = Open<Game::LoadingForm>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->CurrentProgress(), 0);
    EXPECT_EQ(form->ProgressText()->text(), "00%");
}

TEST_F(LoadingFormTest, CountsUpInWholePercentsOverTheDuration) {
    form->UpdateProgress(40, 0);
    form->UpdateProgress(80, 1);
    EXPECT_EQ(Shown(), 40);  // counting starts in the next frame
    int last = 40;
    for (int frame = 0; frame < 30; ++frame) {  // half of the second
        Step();
        const int p = Shown();
        EXPECT_GE(p, last);
        last = p;
    }
    EXPECT_GT(last, 40);
    EXPECT_LT(last, 80);
    Step(29);  // one frame before the end the count stands at 79.99: rounded, not cut down
    ASSERT_EQ(rt::TweenManager::Require().ActiveCount(), 1u);
    EXPECT_EQ(Shown(), 80);
    Step();
    EXPECT_EQ(rt::TweenManager::Require().ActiveCount(), 0u);
    EXPECT_EQ(Shown(), 80);
}

TEST_F(LoadingFormTest, ANewCountStopsTheRunningOneAndStartsFromTheValueReached) {
    form->UpdateProgress(40, 0);
    form->UpdateProgress(80, 1);
    StepSeconds(0.5);
    const int reached = Shown();
    ASSERT_GT(reached, 40);

    form->UpdateProgress(20, 1);
    Step();
    const int first = Shown();
    EXPECT_LE(first, reached);
    EXPECT_GE(first, reached - 3);  // one frame's way down from where the first count stood
    StepSeconds(0.5);
    // Only the new count drives the label.
    EXPECT_EQ(rt::TweenManager::Require().Kill(form->ProgressText()), 1);
}

TEST_F(LoadingFormTest, AShortRestartOutlastsTheLongerCountItReplaced) {
    form->UpdateProgress(90, 2);
    StepSeconds(0.2);
    form->UpdateProgress(30, 0.3f);
    StepSeconds(2.5);  // past where the first count would have ended
    EXPECT_EQ(Shown(), 30);
}

}  // namespace
