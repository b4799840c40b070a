/*
 * Checks single tweens against exact frame numbers: when they start, advance, complete, get killed
 * or fail, and how tasks wait for them. A tween made between frames advances in the next step, and
 * one made during a frame waits for the following frame. Most cases use the default step of 1/60
 * s, so a duration of 0.5 s ends 30 frames after the start. Tweens are ended through their handle
 * or through a key given to the tween manager, which also reports errors thrown by setters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/tasks.h"
#include "platform/tweening.h"
#include "support/test_world.h"

namespace {

using test::TestWorld;

// A float tweened from `value` towards an end value, with the frame of its completion.
struct Tweened {
    float value = 0;
    std::int64_t completedAt = 0;
    int completions = 0;

    // Getter, setter and callback all hold `this`, so the Tweened must not move or go away while
    // the tween can still advance. A later OnComplete on the returned tween replaces the recording
    // one, and completedAt and completions then stay 0.
    rt::Tween To(float end, float duration) {
        return rt::TweenTo<float>([this] { return value; }, [this](const float& v) { value = v; }, end,
                                  duration)
            .OnComplete([this] {
                completedAt = rt::Time::frameCount();
                ++completions;
            });
    }
};

// Starts a tween from its Update on the frame given.
class TweensInUpdate : public rt::Component {
public:
    Tweened* tweened = nullptr;
    std::int64_t frame = 0;

protected:
    void Update() override {
        // The equality test makes it start a single tween, in that one frame, rather than a new
        // one per Update.
        if (rt::Time::frameCount() == frame) tweened->To(0.7f, 1.0f).SetEase(rt::Ease::Linear);
    }
};

using TweenTest = TestWorld;

TEST_F(TweenTest, ATweenLandsExactlyOnItsEndValueAtTheFrameItsTimeIsUp) {
    struct Case {
        const char* name;
        float duration;
        double frameDelta;
        std::int64_t frame;  // of completion, counted from the frame the tween was made after
    };
    // With 0.1 s frames, 0.25 s is not yet over after two steps (0.2 s) and ends on the third.
    // Sixty steps of 1/60 need not add up to exactly 1 in binary, yet rounding must not cost an
    // extra frame.
    const Case cases[] = {
        {"one second at 60 fps", 1.0f, 1.0 / 60.0, 60},
        {"a duration that is a whole number of frames", 0.5f, 0.1, 5},
        {"a duration between frames rounds up", 0.25f, 0.1, 3},
        {"zero completes at the first step", 0.0f, 0.1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the frame count over for each case, since completedAt is compared with c.frame
        // directly.
        Boot();
        Tweened tweened{0.1f};
        tweened.To(0.7f, c.duration).SetEase(rt::Ease::Linear);
        Step(static_cast<int>(c.frame) - 1, c.frameDelta);
        EXPECT_EQ(tweened.completions, 0);
        // Skips the zero duration, which would divide by zero below. For 0.25 s the value before
        // the last frame is 0.1 + 0.6 * 0.2 / 0.25 = 0.58.
        if (c.frame > 1) {
            EXPECT_LT(tweened.value, 0.7f);
            EXPECT_NEAR(tweened.value, 0.1f + 0.6f * (c.frame - 1) * c.frameDelta / c.duration, 1e-4f);
        }
        Step(1, c.frameDelta);
        EXPECT_EQ(tweened.completedAt, c.frame);
        EXPECT_EQ(tweened.value, 0.7f) << "exactly the end value";
        Step(3, c.frameDelta);
        EXPECT_EQ(tweened.completions, 1);
    }
}

TEST_F(TweenTest, ATweenMadeDuringAFrameStartsAdvancingInTheNextOne) {
    Tweened tweened{0.1f};
    auto* maker = Spawn()->AddComponent<TweensInUpdate>();
    maker->tweened = &tweened;
    maker->frame = 2;
    Step(2);
    EXPECT_EQ(tweened.value, 0.1f);
    Step(60);
    // Made in frame 2, first advanced in frame 3, done after 60 steps in frame 62. Advancing in
    // the frame of its making would give 61.
    EXPECT_EQ(tweened.completedAt, 62);
}

TEST_F(TweenTest, EaseDelayAndStartValue) {
    Tweened eased{0};
    eased.To(8, 1).SetEase(rt::Ease::InCubic);
    Tweened delayed{0};
    delayed.To(10, 0.5f).SetDelay(0.5f).SetEase(rt::Ease::Linear);
    int updates = 0;
    Tweened counted{0};
    counted.To(1, 0.1f).OnUpdate([&] { ++updates; });

    Step(15);
    // The start value is read when the delay ends, not when the tween is made. From 5 to 10 the
    // halfway value at frame 45 is 7.5; a start of 0 would give 5.
    delayed.value = 5;  // moved during the delay: the tween starts from here
    Step(15);
    EXPECT_NEAR(eased.value, 8 * 0.125f, 1e-4f) << "InCubic at half time";
    EXPECT_NEAR(delayed.value, 5, 1e-4f) << "just started";
    // 0.1 s is 6 frames, and the 24 steps after completion add no updates.
    EXPECT_EQ(updates, 6) << "one update per step, the last one included";
    Step(15);
    EXPECT_NEAR(delayed.value, 7.5f, 1e-4f);
    Step(15);
    EXPECT_EQ(delayed.value, 10);
    EXPECT_EQ(delayed.completedAt, 60);
}

TEST_F(TweenTest, GameTimeTweensStandStillAtTimeScaleZeroRealTimeOnesRunOn) {
    rt::Time::SetTimeScale(0);
    Tweened game{0};
    game.To(1, 0.5f);
    Tweened real{0};
    // True makes the tween run on unscaled time, so it ends after 30 frames even though the time
    // scale is 0.
    real.To(1, 0.5f).SetUpdate(true);
    Step(30);
    EXPECT_EQ(game.value, 0);
    EXPECT_EQ(real.value, 1);
    EXPECT_EQ(real.completedAt, 30);
}

TEST_F(TweenTest, AKilledTweenNeverCompletesAndKillWithCompleteJumpsToTheEnd) {
    Tweened killed{0};
    rt::Tween tween = killed.To(1, 1);
    Step(30);
    tween.Kill();
    float stopped = killed.value;
    Step(60);
    EXPECT_EQ(killed.value, stopped) << "left where it was";
    EXPECT_EQ(killed.completions, 0);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(tween.IsComplete());

    // Only the addresses serve as keys; the integers are never read.
    int key = 0, otherKey = 0;
    Tweened a{0}, b{0}, other{0};
    a.To(2, 1).SetTarget(&key);
    b.To(3, 1).SetTarget(&key).SetDelay(5);  // not even started
    other.To(4, 1).SetTarget(&otherKey);
    Step(10);
    // Returns how many tweens it ended. The delayed one counts too and jumps to its end value
    // although its delay has not run out.
    EXPECT_EQ(engine->tweens().Kill(&key, true), 2);
    EXPECT_EQ(a.value, 2);
    EXPECT_EQ(b.value, 3);
    EXPECT_EQ(a.completions + b.completions, 2) << "completion fired before Kill returned";
    EXPECT_EQ(engine->tweens().Kill(&key), 0) << "nothing left with that key";
    // A null key matches nothing: `other` is still running and is ended by the next call.
    EXPECT_EQ(engine->tweens().Kill(nullptr), 0);
    EXPECT_EQ(engine->tweens().Kill(&otherKey), 1);
    EXPECT_EQ(other.completions, 0);

    Tweened completed{0};
    rt::Tween handle = completed.To(5, 1);
    // Takes effect at once, without a step: the end value is written and the callback fires inside
    // the call.
    handle.Complete();
    EXPECT_EQ(completed.value, 5);
    EXPECT_TRUE(handle.IsComplete());
    handle.Kill(true);
    EXPECT_EQ(completed.completions, 1) << "a finished tween ignores further kills";

    Tweened selfCompleting{0};
    const std::int64_t startFrame = rt::Time::frameCount();
    // The handle is named before OnUpdate is set because the callback captures it by reference.
    // Left alone the tween would take 60 steps, so finishing within 30 shows that the jump came
    // from the callback.
    rt::Tween self = selfCompleting.To(9, 1);
    self.OnUpdate([&] {
        if (selfCompleting.value > 1) self.Complete();
    });
    Step(60);
    EXPECT_EQ(selfCompleting.value, 9) << "completed from its own callback: straight to the end";
    EXPECT_EQ(selfCompleting.completions, 1);
    EXPECT_LT(selfCompleting.completedAt - startFrame, 30);
}

TEST_F(TweenTest, TransformTweensUseTheirTransformAsKeyAndDieWithItsObject) {
    rt::GameObject* object = Spawn("Moved");
    rt::Transform* transform = object->transform();
    bool completed = false;
    rt::Tween move = rt::TweenPosition(transform, {3, 0, 0}, 1).OnComplete([&] { completed = true; });
    rt::TweenLocalScale(transform, {2, 2, 2}, 1);
    rt::Tween local = rt::TweenLocalPosition(transform, {0, 1, 0}, 2);
    Step(30);
    EXPECT_GT(transform->position().x, 0);
    // No SetTarget was called: the three tweens carry the transform itself as their key. None of
    // them completes, so the flag stays false for the second half.
    EXPECT_EQ(engine->tweens().Kill(transform), 3);
    EXPECT_FALSE(local.IsActive());

    move = rt::TweenPosition(transform, {3, 0, 0}, 1).OnComplete([&] { completed = true; });
    rt::Object::Destroy(object);
    Step(2);  // destroyed at the end of the first; the tween must not touch it afterwards
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, ABezierPathTweenRunsFromItsStartToItsEnd) {
    rt::Transform* transform = Spawn("Coin")->transform();
    const rt::Vector3 start{0, 0, 0};
    const rt::Vector3 end{4, -2, 6};
    rt::CubicBezier path(start, {0, 5, 0}, {4, 5, 6}, end, 10);
    // Far from the path on purpose: the tween must take its start from the path, not from where
    // the transform happens to be.
    transform->SetPosition({100, 100, 100});
    rt::TweenPath(transform, path, 0.5f).SetEase(rt::Ease::InOutCubic);
    Step();
    // After 1 of 30 frames InOutCubic has covered 4 * (1/30)^3, about 0.00015 of the length.
    EXPECT_LT(glm::length(transform->position() - start), 0.01f) << "in-out: barely left the start";
    Step(14);
    // Frame 15 of 30 is eased to 0.5. Around the middle of the curve y is near (0 + 15 + 15 - 2) /
    // 8 = 3.5, above both ends.
    rt::Vector3 middle = transform->position();
    EXPECT_GT(middle.y, 2) << "lifted by the controls";
    EXPECT_GT(middle.z, 0.5f);
    EXPECT_LT(middle.z, 5.5f);
    Step(15);
    EXPECT_EQ(transform->position(), end);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweensDuringTheTick) {
    Tweened first{0}, second{0}, third{0};
    rt::Tween thirdTween = third.To(1, 10);
    rt::Tween secondTween;
    std::int64_t firstDoneAt = 0;
    first.To(1, 0.1f).OnComplete([&] {  // replaces the recording callback
        firstDoneAt = rt::Time::frameCount();
        secondTween = second.To(1, 1).SetEase(rt::Ease::Linear);
        thirdTween.Kill();
        // Adds many tweens while the manager is still going through its own, so growth during the
        // tick must neither upset the walk nor advance the newcomers.
        for (int i = 0; i < 200; ++i) rt::TweenTo<float>([] { return 0.0f; }, [](const float&) {}, 1, 1);
    });
    Step(6);
    EXPECT_EQ(firstDoneAt, 6);
    EXPECT_EQ(second.value, 0) << "a tween made during the tick waits for the next frame";
    EXPECT_FALSE(thirdTween.IsActive());
    // The 200 from the loop plus `second`; `first` has completed and `third` was killed, so
    // neither counts any more.
    EXPECT_EQ(engine->tweens().ActiveCount(), 201u);
    Step();
    EXPECT_NEAR(second.value, 1.0f / 60.0f, 1e-5f);
    EXPECT_EQ(third.completions, 0);
}

TEST_F(TweenTest, AnErrorEndsOnlyTheTweenThatRaisedIt) {
    Tweened healthy{0};
    healthy.To(1, 0.1f);
    rt::Tween broken = rt::TweenTo<float>(
        [] { return 0.0f; }, [](const float&) { throw std::runtime_error("setter failed"); }, 1, 1);
    Step(6);
    EXPECT_FALSE(broken.IsActive());
    EXPECT_EQ(healthy.value, 1);
    // One error over six steps: the tween is dropped after its first throw instead of failing
    // again each frame, while the healthy one reaches its end on frame 6.
    ASSERT_EQ(hookErrors.size(), 1u);
    EXPECT_EQ(hookErrors[0].hook, "Tween");
    EXPECT_EQ(hookErrors[0].message, "setter failed");
}

// The tween is taken by value so that the handle lives in the coroutine frame across the wait. The
// frame number goes out through a pointer, which must stay valid until the task has ended.
rt::Task<void> RecordEnd(rt::Tween tween, std::int64_t* frame) {
    co_await tween.WaitForEnd();
    *frame = rt::Time::frameCount();
}

TEST_F(TweenTest, WaitingForATweenEndsWhenItCompletesOrIsKilled) {
    Tweened completing{0}, killed{0};
    std::int64_t completedAt = 0, killedAt = 0;
    rt::Task<void> waitComplete = RecordEnd(completing.To(1, 0.5f), &completedAt);
    rt::Tween toKill = killed.To(1, 5);
    rt::Task<void> waitKill = RecordEnd(toKill, &killedAt);
    Step(10);
    toKill.Kill();
    Step(25);
    // Killed between frames 10 and 11, so the task resumes in frame 11. The other tween completes
    // in frame 30, after that frame's task phase, and its waiter has to wait for frame 31.
    EXPECT_EQ(killedAt, 11) << "resumed in the next task phase";
    EXPECT_EQ(completedAt, 31) << "the tween phase comes after the task phase";
}

}  // namespace
