/*
 * Drives sequences frame by frame and checks when their items run, who owns the child tweens, and
 * what killing or completing does to them. Callbacks append to a log, so one comparison covers
 * both order and frame. Steps without an explicit delta last 1/60 s, which turns durations into
 * frame numbers: 0.5 s is 30 frames. A sequence can be extended until it first plays, so each
 * timeline is built before the first Step.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/tweening.h"
#include "support/test_world.h"

namespace {

using Log = std::vector<std::string>;

// A float with a tween factory, for building timelines.
struct Value {
    float value = 0;
    // The lambdas reach the float through `this`, so a Value must stay in place while its tween
    // can still advance. Linear easing keeps the expected values simple fractions of the time.
    rt::Tween To(float end, float duration) {
        return rt::TweenTo<float>([this] { return value; }, [this](const float& v) { value = v; }, end,
                                  duration)
            .SetEase(rt::Ease::Linear);
    }
};

// Called inside the callbacks, so it stamps the frame in which they fire, not the one in which the
// timeline was built.
std::string At(const std::string& what) {
    return what + "@" + std::to_string(rt::Time::frameCount());
}

using SequenceTest = test::TestWorld;

TEST_F(SequenceTest, ItemsRunInOrderWithIntervalsAndCallbacks) {
    Log log;
    Value a, b, joined;
    rt::Sequence sequence = rt::CreateSequence();
    sequence.Append(a.To(1, 0.5f).OnComplete([&] { log.push_back(At("a")); }))
        .AppendInterval(0.25f)
        .AppendCallback([&] { log.push_back(At("callback")); })
        .Append(b.To(1, 0.25f).OnComplete([&] { log.push_back(At("b")); }))
        .Join(joined.To(2, 0.25f))
        .OnComplete([&] { log.push_back(At("sequence")); });

    Step(15);
    EXPECT_NEAR(a.value, 0.5f, 1e-4f);
    EXPECT_EQ(b.value, 0);
    Step(45);
    // The items end at 0.5 s, 0.75 s and 1 s, hence frames 30, 45 and 60. On the shared last frame
    // the child reports before its sequence.
    EXPECT_EQ(log, (Log{"a@30", "callback@45", "b@60", "sequence@60"}));
    EXPECT_EQ(a.value, 1);
    EXPECT_EQ(b.value, 1);
    EXPECT_EQ(joined.value, 2) << "joined: ran alongside b";
    EXPECT_TRUE(sequence.IsComplete());
    Step(10);
    EXPECT_EQ(log.size(), 4u) << "each callback fires once";
}

TEST_F(SequenceTest, ADelayedCallFiresOnceAfterOneSecondOfGameTime) {
    int fired = 0;
    std::int64_t firedAt = 0;
    rt::DelayedCall(1, [&] {
        ++fired;
        firedAt = rt::Time::frameCount();
    });
    Step(30);
    rt::Time::SetTimeScale(0);
    Step(100);
    EXPECT_EQ(fired, 0) << "paused game time does not count";
    rt::Time::SetTimeScale(1);
    Step(29);
    EXPECT_EQ(fired, 0);
    Step();
    EXPECT_EQ(fired, 1);
    // 30 running frames, 100 paused ones and 30 more: the frame count goes on during the pause,
    // game time does not.
    EXPECT_EQ(firedAt, 160);
    Step(120);
    EXPECT_EQ(fired, 1);

    int cancelled = 0;
    rt::Sequence timer = rt::DelayedCall(1, [&] { ++cancelled; });
    Step(30);
    timer.Kill();
    Step(60);
    EXPECT_EQ(cancelled, 0);
}

TEST_F(SequenceTest, KillingASequenceEndsItsChildrenCompletingRunsThemToTheEnd) {
    Log log;
    Value a, b;
    rt::Tween first = a.To(1, 0.5f).SetTarget(&a).OnComplete([&] { log.push_back("a"); });
    rt::Tween second = b.To(3, 0.5f).OnComplete([&] { log.push_back("b"); });
    rt::Sequence completed = rt::CreateSequence()
                                 .Append(first)
                                 .AppendCallback([&] { log.push_back("callback"); })
                                 .Append(second)
                                 .OnComplete([&] { log.push_back("sequence"); })
                                 .SetTarget(&log);
    // Appending hands the tween over, so its own key no longer finds it although SetTarget was
    // called before.
    EXPECT_EQ(engine->tweens().Kill(&a), 0) << "children are the sequence's";
    Step(10);
    // The result is 1 because the sequence counts once, without its children. Only 10 frames have
    // passed, so the callback and the second tween are run early, in timeline order.
    EXPECT_EQ(engine->tweens().Kill(&log, true), 1);
    EXPECT_EQ(log, (Log{"a", "callback", "b", "sequence"}));
    EXPECT_EQ(a.value, 1);
    EXPECT_EQ(b.value, 3);

    Value c;
    rt::Tween child = c.To(1, 1).OnComplete([&] { log.push_back("c"); });
    rt::Sequence killed = rt::CreateSequence().Append(child).OnComplete([&] { log.push_back("killed"); });
    Step(10);
    killed.Kill();
    EXPECT_FALSE(child.IsActive());
    Step(60);
    EXPECT_EQ(log.size(), 4u) << "neither the child nor the sequence completed";
    EXPECT_LT(c.value, 1);

    Value d;
    rt::Sequence selfCompleting = rt::CreateSequence();
    // The callback sits at time 0 and fires in the first step, re-entering the sequence while it
    // is being advanced. The rest must still run once: d jumps to 4, then the sequence reports.
    selfCompleting.AppendCallback([&] { selfCompleting.Complete(); })
        .Append(d.To(4, 1).OnComplete([&] { log.push_back("d"); }))
        .OnComplete([&] { log.push_back("self"); });
    Step();
    EXPECT_EQ(d.value, 4) << "completed from its own callback";
    EXPECT_EQ(log, (Log{"a", "callback", "b", "sequence", "d", "self"}));
}

TEST_F(SequenceTest, ATimelineIsFixedOnceItPlays) {
    Value a;
    rt::Sequence sequence = rt::CreateSequence().Append(a.To(1, 1));
    Step();
    EXPECT_THROW(sequence.AppendInterval(1), std::logic_error);
    rt::Tween running = a.To(2, 1);
    Step();
    EXPECT_THROW(rt::CreateSequence().Append(rt::Tween()), std::logic_error) << "an empty handle";
    rt::Sequence other = rt::CreateSequence();
    // A tween that already runs on its own may still be adopted; it is the second adoption below
    // that throws.
    other.Append(running);
    EXPECT_THROW(rt::CreateSequence().Append(running), std::logic_error) << "already in a sequence";
}

}  // namespace
