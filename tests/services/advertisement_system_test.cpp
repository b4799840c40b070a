// The advertising layer with no provider: nothing shows, everything completes at once.

#include "services/advertisement_system.h"

#include <gtest/gtest.h>

#include <vector>

#include "services/ad_loader.h"
#include "ui/forms/black_form.h"
#include "ui/ui_utility.h"
#include "ui/ui_world.h"

namespace {

class AdvertisementSystemTest : public test::UiWorld {
protected:
    void SetUp() override {
        UiWorld::SetUp();
        // The UI system is created before the advertising system, so that forms can be opened and
        // found by the time the block is used.
        Game::SystemBase::Create<Game::UISystem>();
        ads = Game::SystemBase::Create<Game::AdvertisementSystem>();
    }

    Game::AdvertisementSystem* ads = nullptr;
};

TEST_F(AdvertisementSystemTest, NothingCanShowAndBothShowsCompleteWithinAFrameWithoutAReward) {
    EXPECT_FALSE(ads->CanShowInterstitial());
    EXPECT_FALSE(ads->CanShowReward());

    // Both tasks are started before the single Step, so one frame has to be enough to finish the
    // two together.
    rt::Task<bool> reward = ads->ShowRewardAsync();
    rt::Task<void> interstitial = ads->ShowInterstitialAsync();
    Step();
    ASSERT_TRUE(reward.IsCompleted());
    EXPECT_FALSE(reward.Result());
    ASSERT_TRUE(interstitial.IsCompleted());
    EXPECT_FALSE(interstitial.IsFaulted());

    // The callback forms answer at once.
    std::vector<int> calls;
    ads->ShowInterstitial([&] { calls.push_back(1); });
    // The numbers tell the callbacks apart: 1 is the interstitial, 2 a reward show that earned
    // nothing, 3 one that earned. {1, 2} with no Step in between proves that both ran inside their
    // calls, in order, and that no reward was given.
    ads->ShowReward([&](bool earned) { calls.push_back(earned ? 3 : 2); });
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_EQ(ads->InterstitialAdPlayedCount(), 0);
}

TEST_F(AdvertisementSystemTest, TheBlockFollowsEnableBlockOnlyWhileTheBlackFormIsOpen) {
    // The prefab has to be in the test's asset folder before the form is opened, since the form is
    // loaded from it.
    CopyGameAsset("Assets/Game/UI/Form/BlackForm.prefab");
    rt::Task<Game::BlackForm*> opening =
        Game::UIUtility::OpenFormAsync<Game::BlackForm>(Game::BlackForm::UniqueId());
    ASSERT_TRUE(StepUntil([&] { return opening.IsCompleted(); }));
    Game::BlackForm* form = opening.Result();
    ASSERT_NE(form, nullptr);
    // This pointer is kept past the closing of the form, so that the last check can see that
    // EnableBlock(true) left the closed form's block inactive.
    rt::GameObject* block = form->Block();

    ads->EnableBlock(true);
    EXPECT_TRUE(block->activeSelf());
    ads->ShowReward();  // a show releases the block
    EXPECT_FALSE(block->activeSelf());

    Game::UIUtility::CloseForm(Game::BlackForm::UniqueId());
    // Closing is given a frame to finish; the assertion after it makes sure the form really counts
    // as closed before the block is tried again.
    Step();
    ASSERT_FALSE(Game::UIUtility::IsFormOpened(Game::BlackForm::UniqueId()));
    ads->EnableBlock(true);
    EXPECT_FALSE(block->activeSelf());
}

// The wait is 2^(failures + 1) seconds: no failure gives 2, one gives 4, two give 8.
TEST(AdLoaderTest, WaitsTwoToThePowerOfFailuresPlusOneSecondsThenLoadsWithTheFailureCount) {
    const struct {
        int failures;
        float waitSeconds;
    } cases[] = {{0, 2}, {1, 4}, {2, 8}};
    // A quarter second is exact in binary, so the float sum reaches 2, 4 and 8 without rounding
    // and the loop ends on the intended frame.
    constexpr float kStep = 0.25f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failures);
        std::vector<int> loads;
        Game::AdLoader loader([&](int retryTimes) { loads.push_back(retryTimes); });
        for (int i = 0; i < c.failures; ++i) loader.OnLoadFailure();
        loader.TryLoad();
        float waited = 0;
        // The load must still be pending when the waited time equals the limit. With no failures,
        // eight updates reach 2.0 s with nothing loaded, and the ninth, after the loop, triggers
        // the load.
        while (waited < c.waitSeconds) {
            loader.Update(kStep);
            waited += kStep;
            ASSERT_TRUE(loads.empty()) << "loaded after " << waited << " s";
        }
        loader.Update(kStep);
        EXPECT_EQ(loads, std::vector<int>{c.failures});
        loader.Update(kStep);  // one attempt per TryLoad
        EXPECT_EQ(loads.size(), 1u);
    }
}

// Two failures alone would make the wait 8 s. The success sets the failure count back to 0, so
// TryLoad starts from 2 s again.
TEST(AdLoaderTest, ASuccessBringsTheWaitBackToTwoSeconds) {
    Game::AdLoader loader([](int) {});
    loader.OnLoadFailure();
    loader.OnLoadFailure();
    loader.OnLoadSuccess();
    loader.TryLoad();
    EXPECT_EQ(loader.NextLoadCountDown(), 2.0f);
    EXPECT_EQ(loader.RetryTimes(), 0);
}

}  // namespace
