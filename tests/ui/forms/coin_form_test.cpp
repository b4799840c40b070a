/*
 * Tests the coin counter window against a save that starts with 120 coins and 300 collected in
 * all. Coin changes go through the save, which posts an event that the window picks up on a later
 * frame to update its label and start the pop. The burst tests call the window directly and follow
 * its icons, its callback and the payment into the save. The fixture listens to the same event, so
 * tests can tell one payment from several.
 */
#include "ui/forms/coin_form.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/events/on_coin_count_changed_event_args.h"
#include "platform/tweening/tween_manager.h"
#include "settlement_world.h"

namespace {

const rt::Vector3 kBurstPoint{-200, -300, 0};

class CoinFormTest : public test::SettlementWorld {
protected:
    // The order matters: the save is written before the systems that load it are created, and the
    // listener is in place before the form opens.
    void SetUp() override {
        SettlementWorld::SetUp();
        Game::PersistenceData data;
        data.coin = 120;
        data.getCoinCount = 300;
        WriteSave(data);
        CreateSystems();
        // The handler below is a plain function pointer and cannot capture the fixture, so it
        // reaches the current test's vector through this static pointer, which has to be set again
        // for each test.
        counts = &postedCounts;
        events->Subscribe(Game::OnCoinCountChangedEventArgs::UniqueId(), +[](void*, rt::GameEventArgs& e) {
            counts->push_back(static_cast<Game::OnCoinCountChangedEventArgs&>(e).Count());
        });
        form = Open<Game::CoinForm>();
        ASSERT_NE(form, nullptr);
    }

    float LabelScale() const { return form->CoinCountText()->transform()->localScale().x; }
    const std::string& Count() const { return form->CoinCountText()->text(); }
    // Pooled burst icons in flight: the template's active siblings.
    int IconsOut() const {
        const rt::Transform* icon = form->BurstCoinTemplate()->transform();
        int n = 0;
        for (const rt::Transform* child : icon->parent()->children()) {
            // Adds one for each active sibling that shares the template's name; the template
            // itself is left out.
            n += child != icon && child->gameObject()->activeSelf() &&
                 child->gameObject()->name() == icon->gameObject()->name();
        }
        return n;
    }

    static inline std::vector<int>* counts = nullptr;
    std::vector<int> postedCounts;
    Game::CoinForm* form = nullptr;
};

TEST_F(CoinFormTest, ShowsTheSavedCoinsAndFollowsChangesOnlyWhileOpen) {
    EXPECT_EQ(Count(), "120");
    save->IncreaseCoin(5);
    EXPECT_EQ(Count(), "120");  // the event is dispatched in the next update
    Step();
    EXPECT_EQ(Count(), "125");
    EXPECT_FLOAT_EQ(LabelScale(), 0.5f);
    // The pop lasts 0.4 s; two more frames make sure it has landed.
    StepSeconds(0.4 + 2 * kFrameDelta);
    EXPECT_FLOAT_EQ(LabelScale(), 1.0f);

    Game::UIUtility::CloseForm(Game::CoinForm::UniqueId());
    save->IncreaseCoin(7);
    Step(2);
    // The save went on to 132 and its event was posted, yet the closed form still shows 125.
    EXPECT_EQ(Count(), "125");
    EXPECT_FLOAT_EQ(LabelScale(), 1.0f);
    EXPECT_EQ(postedCounts, (std::vector<int>{125, 132}));

    form = Open<Game::CoinForm>();  // the reused instance reads the save again and listens again
    EXPECT_EQ(Count(), "132");
    // 132 - 200 would be -68; the balance stops at 0.
    save->IncreaseCoin(-200);
    Step();
    EXPECT_EQ(Count(), "0");
}

TEST_F(CoinFormTest, AChangeDuringThePopStartsItOverFromHalfScale) {
    save->IncreaseCoin(1);
    Step();
    StepSeconds(0.2);
    EXPECT_GT(LabelScale(), 0.9f);  // out-back: past 1 by now
    save->IncreaseCoin(1);
    Step();
    EXPECT_FLOAT_EQ(LabelScale(), 0.5f);
    EXPECT_EQ(rt::TweenManager::Require().ActiveCount(), 1u);  // the first pop was stopped
    // 0.2 + 0.25 s is past the first pop's 0.4 s, while the second is only 0.25 s in. A scale of 1
    // here would mean the first pop was still driving the label.
    StepSeconds(0.25);  // the first pop would have landed by now
    EXPECT_NE(LabelScale(), 1.0f);
    EXPECT_EQ(rt::TweenManager::Require().ActiveCount(), 1u);
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(LabelScale(), 1.0f);
    EXPECT_EQ(rt::TweenManager::Require().ActiveCount(), 0u);
}

// Calls with nothing to pay, or with diamonds only, complete at once without a burst or a payment.
TEST_F(CoinFormTest, NothingToFlyCompletesAtOnceAndPaysNothing) {
    // No coins, negative coins, negative diamonds, and diamonds without coins.
    const int cases[][2] = {{0, 0}, {-3, 0}, {0, -1}, {0, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c[0] << " coins, " << c[1] << " diamonds");
        int calls = 0;
        form->BurstCoinAndDiamondAnimation(c[0], c[1], kBurstPoint, [&] { ++calls; });
        // Checked before any frame is stepped, so the callback must run inside the call itself.
        EXPECT_EQ(calls, 1);
        // 1.5 s outlasts a full coin burst of 1.15 s, so a late payment or a second callback would
        // show.
        StepSeconds(1.5);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(IconsOut(), 0);
        EXPECT_EQ(save->Coin(), 120);
        EXPECT_EQ(save->GetAllCoin(), 300);
    }
    EXPECT_TRUE(postedCounts.empty());
    // An absent callback is fine.
    form->BurstCoinAndDiamondAnimation(0, 0, kBurstPoint, {});
}

TEST_F(CoinFormTest, ABurstFliesTenIconsAndPaysInOneStepWhenItCompletes) {
    // Diamonds do not change when the call completes: with coins, it completes with the coin burst.
    for (int diamonds : {0, 2}) {
        SCOPED_TRACE(diamonds);
        // Both rounds run on the same form and save, so the log is emptied and the balance read
        // anew.
        postedCounts.clear();
        const int before = save->Coin();
        std::optional<double> completedAt;
        const double startedAt = rt::Time::time();
        form->BurstCoinAndDiamondAnimation(43, diamonds, kBurstPoint,
                                           [&] { completedAt = rt::Time::time() - startedAt; });
        StepSeconds(0.2);
        EXPECT_GE(IconsOut(), 4);  // one every 0.05 s
        EXPECT_LE(IconsOut(), 5);
        // Ten icons leave 0.05 s apart, the last at 0.45 s, and fly for 0.7 s, so the burst ends
        // at 1.15 s. With 0.2 s already stepped this stops two frames short of the end, and the
        // three frames after the checks go one past it.
        StepSeconds(0.45 + 0.7 - 0.2 - 2 * kFrameDelta);
        EXPECT_FALSE(completedAt.has_value());
        EXPECT_EQ(save->Coin(), before);
        StepSeconds(3 * kFrameDelta);
        ASSERT_TRUE(completedAt.has_value());
        EXPECT_NEAR(*completedAt, 0.45 + 0.7, kFrameDelta * 1.01);
        EXPECT_EQ(save->Coin(), before + 43);
        // The payment's event reaches its listeners one update later.
        Step();
        EXPECT_EQ(postedCounts, std::vector<int>{before + 43});  // a single IncreaseCoin
        EXPECT_EQ(Count(), std::to_string(before + 43));
        EXPECT_EQ(IconsOut(), 0);
    }
    // Two rounds of 43 coins make 86; the two diamonds of the second round add nothing.
    EXPECT_EQ(save->GetAllCoin(), 300 + 86);
}

TEST_F(CoinFormTest, ABurstCutShortByANewOneNeverPays) {
    int firstCalls = 0, secondCalls = 0;
    form->BurstCoinAndDiamondAnimation(10, 0, kBurstPoint, [&] { ++firstCalls; });
    StepSeconds(0.3);
    form->BurstCoinAndDiamondAnimation(7, 0, kBurstPoint, [&] { ++secondCalls; });
    // Long enough for both bursts to have ended. The first was replaced at 0.3 s, so its 10 coins
    // and its callback are dropped, and 120 + 7 = 127 remains.
    StepSeconds(2);
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(secondCalls, 1);
    EXPECT_EQ(save->Coin(), 127);
    EXPECT_EQ(postedCounts, std::vector<int>{127});
}

}  // namespace
