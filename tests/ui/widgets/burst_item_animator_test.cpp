/*
 * Checks the timing, landing, early completion and disposal of an icon burst. The fixture starts
 * the routine runner, builds a layer with one template icon and hands the template to the
 * animator, which flies copies of it under the same layer. Icons in flight are therefore seen by
 * counting the layer's active children, and pooled ones by counting its children apart from the
 * template. Time moves through stepped seconds, and callbacks record landings and completion.
 */
#include "ui/widgets/burst_item_animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "widget_world.h"

namespace {

using Game::BurstItemAnimator;
using rt::Vector3;

const Vector3 kStart{-200, -300, 0};
const Vector3 kEnd{300, 800, 0};
constexpr float kEndRange = 20;

class BurstItemAnimatorTest : public test::WidgetWorld {
protected:
    void SetUp() override {
        WidgetWorld::SetUp();
        StartRoutineRunner();
        layer = Spawn("CoinLayer");
        layer->AddComponent<rt::RectTransform>();
        rt::GameObject* icon = rt::GameObject::Create("Coin", layer->transform());
        icon->AddComponent<rt::RectTransform>()->SetSizeDelta({64, 64});
        icon->AddComponent<rt::Image>()->SetColor({1, 0.8f, 0, 1});
        animator = std::make_unique<BurstItemAnimator>(icon->GetComponent<rt::RectTransform>());
        templateObject = icon;
    }
    void TearDown() override {
        // The animator goes first, while the layer and the copies it refers to still exist.
        animator.reset();
        WidgetWorld::TearDown();
    }
    // Starts a burst that records when it completes and where each icon lands.
    void Play(int count, float interval, float flight, std::optional<double>* completedAt) {
        startedAt = rt::Time::time();
        animator->PlayAnimation(
            count, kStart, 30, 150, kEnd, kEndRange, 150, flight, interval,
            [this, completedAt] { *completedAt = rt::Time::time() - startedAt; }, [this] { ++landed; });
    }
    // Pooled copies: every child of the layer but the template.
    int Copies() const { return layer->transform()->childCount() - 1; }

    rt::GameObject* layer = nullptr;
    rt::GameObject* templateObject = nullptr;
    std::unique_ptr<BurstItemAnimator> animator;
    double startedAt = 0;
    int landed = 0;
};

// The expected time is (spawnCount - 1) * interval + flight, because the first icon leaves at once
// and the last one has to land.
struct BurstTiming {
    int spawnCount;
    float interval;
    float flight;
    double completesAfter;  // s
};

TEST_F(BurstItemAnimatorTest, ABurstCompletesAfterItsIntervalsPlusOneFlight) {
    // Ten icons: 9 * 0.05 + 0.7 = 1.15 s. One icon has no interval to wait for and takes 0.7 s. An
    // empty burst still lasts one flight and then completes with no landing.
    const BurstTiming cases[] = {{10, 0.05f, 0.7f, 0.45 + 0.7}, {1, 0.05f, 0.7f, 0.7}, {0, 0.05f, 0.7f, 0.7}};
    for (const BurstTiming& c : cases) {
        SCOPED_TRACE(c.spawnCount);
        landed = 0;
        std::optional<double> completedAt;
        Play(c.spawnCount, c.interval, c.flight, &completedAt);
        EXPECT_FALSE(animator->IsAnimationComplete());
        // Looks two frames before the expected moment and again two frames after it. The recorded
        // time may be off by about one frame, as completion is noticed on a frame boundary.
        StepSeconds(c.completesAfter - 2 * kFrameDelta);
        EXPECT_FALSE(completedAt.has_value());
        StepSeconds(4 * kFrameDelta);
        ASSERT_TRUE(completedAt.has_value());
        EXPECT_NEAR(*completedAt, c.completesAfter, kFrameDelta * 1.01);
        EXPECT_TRUE(animator->IsAnimationComplete());
        EXPECT_EQ(landed, c.spawnCount);
        EXPECT_EQ(test::WidgetWorld::ActiveChildren(layer->transform()), 0);
    }
    // The copies are pooled: the ten of the first burst served the later ones.
    EXPECT_EQ(Copies(), 10);
    EXPECT_FALSE(templateObject->activeSelf());
}

TEST_F(BurstItemAnimatorTest, IconsLeaveOneIntervalApartAndLandNearTheEndPoint) {
    std::optional<double> completedAt;
    Play(4, 0.1f, 0.5f, &completedAt);
    std::vector<int> outAtEachTenth;
    for (int i = 0; i < 4; ++i) {
        // Sampled before each step, at 0, 0.1, 0.2 and 0.3 s. A flight lasts 0.5 s, so no icon has
        // landed yet and the count can only rise.
        outAtEachTenth.push_back(ActiveChildren(layer->transform()));
        StepSeconds(0.1);
    }
    EXPECT_EQ(outAtEachTenth, (std::vector<int>{1, 2, 3, 4}));
    // The last icon leaves at 0.3 s and lands at 0.8 s; this step carries the burst to 1.0 s.
    StepSeconds(0.6);
    ASSERT_TRUE(completedAt.has_value());
    EXPECT_EQ(landed, 4);
    for (rt::Transform* child : layer->transform()->children()) {
        if (child->gameObject() == templateObject) continue;
        // A hidden icon keeps the pose it landed in: the end point, within the scatter disc.
        const Vector3 p = child->position();
        EXPECT_LE(glm::length(rt::Vector2(p.x - kEnd.x, p.y - kEnd.y)), kEndRange + 1e-3f);
    }
}

TEST_F(BurstItemAnimatorTest, CompleteCutsABurstShortWithOrWithoutItsCallback) {
    for (bool callCallback : {true, false}) {
        SCOPED_TRACE(callCallback);
        int completions = 0;
        animator->PlayAnimation(10, kStart, 30, 150, kEnd, 20, 150, 0.7f, 0.05f, [&completions] { ++completions; },
                                {});
        // The uncut burst would last 1.15 s, so at 0.3 s icons are still flying and some have not
        // left yet.
        StepSeconds(0.3);
        ASSERT_GT(ActiveChildren(layer->transform()), 0);
        animator->Complete(callCallback);
        EXPECT_TRUE(animator->IsAnimationComplete());
        EXPECT_EQ(ActiveChildren(layer->transform()), 0);
        EXPECT_EQ(completions, callCallback ? 1 : 0);
        // Nothing more flies, and the callback does not run again.
        StepSeconds(1.5);
        EXPECT_EQ(ActiveChildren(layer->transform()), 0);
        EXPECT_EQ(completions, callCallback ? 1 : 0);
        // Completing an idle animator calls nothing, even when the earlier cut withheld the
        // callback: that callback was discarded, not saved.
        animator->Complete(true);
        EXPECT_EQ(completions, callCallback ? 1 : 0);
    }
}

TEST_F(BurstItemAnimatorTest, ANewBurstCutsTheRunningOneShortAndDropsItsCallbacks) {
    int firstDone = 0;
    int firstLanded = 0;
    animator->PlayAnimation(10, kStart, 0, 0, kEnd, 0, 0, 0.7f, 0.05f, [&] { ++firstDone; }, [&] { ++firstLanded; });
    StepSeconds(0.2);
    ASSERT_GT(ActiveChildren(layer->transform()), 1);
    std::optional<double> secondDone;
    Play(1, 0.05f, 0.7f, &secondDone);
    EXPECT_EQ(ActiveChildren(layer->transform()), 1);  // only the new burst's first icon is out
    // Runs to 1.7 s after the first burst began, past its own end at 1.15 s, so a surviving
    // callback would have been counted.
    StepSeconds(1.5);
    EXPECT_EQ(firstDone, 0);
    EXPECT_EQ(firstLanded, 0);
    ASSERT_TRUE(secondDone.has_value());
    EXPECT_EQ(landed, 1);
}

TEST_F(BurstItemAnimatorTest, DisposeDestroysEveryCopy) {
    std::optional<double> completedAt;
    Play(3, 0.05f, 0.7f, &completedAt);
    // By 0.3 s the three icons have left, at 0, 0.05 and 0.1 s, and none has landed, so Dispose
    // meets copies in mid-flight.
    StepSeconds(0.3);
    animator->Dispose();
    Step();
    EXPECT_EQ(Copies(), 0);
    // The burst would have completed at 0.8 s. Stepping beyond that shows that disposing also
    // cancels the completion callback.
    StepSeconds(1);
    EXPECT_FALSE(completedAt.has_value());
}

}  // namespace
