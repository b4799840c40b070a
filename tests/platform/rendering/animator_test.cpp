/*
 * Drives an animator on a small rig, an arm under a root, and checks the arm's or root's local
 * transform frame by frame. The fixture stores the arm's pose before the animator exists, and most
 * checks ask whether the arm has left that pose or come back to it. Clips are added first, then
 * started through a bool or trigger parameter, and the pose changes only as the world is stepped.
 * The last test loads clips through the record reader instead.
 */
#include "platform/rendering/animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/engine.h"
#include "platform/json/record_io.h"
#include "support/test_world.h"

namespace {

using rt::Animator;
using rt::Quaternion;
using rt::Vector3;

struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// Within float noise: the transform renormalises every rotation it is given.
bool SamePose(const rt::Transform& t, const Pose& p) {
    constexpr float kEps = 1e-6f;
    // The inner abs accepts q and -q, which are the same rotation: a dot of -1 counts as equal.
    // The dot is the cosine of half the angle between them, so 1e-6 lets through about 0.16
    // degrees.
    return glm::distance(t.localPosition(), p.position) < kEps &&
           std::abs(std::abs(glm::dot(t.localRotation(), p.rotation)) - 1.0f) < kEps &&
           glm::distance(t.localScale(), p.scale) < kEps;
}

class AnimatorTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        root = Spawn("Npc");
        arm = Spawn("ArmL");
        arm->transform()->SetParent(root->transform());
        // Offset, turn and uneven scale all differ from the defaults, so a clip that ended at
        // identity instead of the rest pose would fail.
        arm->transform()->SetLocalPosition({0.3f, 1.2f, 0});
        arm->transform()->SetLocalRotation(rt::Euler(0, 30, 10));
        arm->transform()->SetLocalScale({1, 2, 1});
        // Read back rather than copied from the literals, so it holds the rotation as the
        // transform normalised it.
        rest = {arm->transform()->localPosition(), arm->transform()->localRotation(),
                arm->transform()->localScale()};
        animator = root->AddComponent<Animator>();
    }

    rt::GameObject* root = nullptr;
    rt::GameObject* arm = nullptr;
    Pose rest;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ClipsMoveTheirTargetWhilePlayingAndPutItBackAtRest) {
    struct Case {
        const char* kind;
        bool trigger;     // else driven by a bool
        float amplitude;  // m, degrees or a fraction, as the kind reads it
    };
    const Case cases[] = {{"pop", true, 1},    {"shake", true, 0.2f},    {"wave", true, 20},
                          {"wave", false, 20}, {"walkBob", false, 0.2f}, {"bounce", false, 0.2f},
                          {"raise", true, 90},  {"raise", false, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.trigger ? " by trigger" : " by bool"));
        // Clips pile up on one animator through the loop. The suffix gives the two wave and two
        // raise cases their own clip and parameter, so starting one leaves the other still.
        std::string name = std::string(c.kind) + (c.trigger ? "T" : "B");
        animator->AddClip({name, c.kind, name + "Param", "ArmL", c.amplitude, 3.0f, 0.4f});
        if (c.trigger) {
            animator->SetTrigger(name + "Param");
        } else {
            animator->SetBool(name + "Param", true);
        }
        // Latched over the frames, because a swinging clip can pass through the rest pose on any
        // single one.
        bool moved = false;
        for (int frame = 0; frame < 12; ++frame) {
            Step();
            moved = moved || !SamePose(*arm->transform(), rest);
        }
        EXPECT_TRUE(moved);
        // A trigger clip may already have run out here, so only the bool case must still be
        // playing.
        EXPECT_TRUE(animator->IsPlaying(name) || c.trigger);
        if (!c.trigger) {
            EXPECT_TRUE(animator->GetBool(name + "Param"));
            animator->SetBool(name + "Param", false);
        }
        // The twelve frames above count too: 0.4 s plus 0.15 s is 0.55 s, more than is stepped
        // here.
        StepSeconds(0.5);  // past the trigger clip's duration and the 0.15 s blend out
        EXPECT_FALSE(animator->IsPlaying(name));
        EXPECT_TRUE(SamePose(*arm->transform(), rest));
    }
}

TEST_F(AnimatorTest, PopGrowsFromNothingAndEndsAtRestScale) {
    animator->AddClip({"appear", "pop", "show", "", 1, 1, 0.5f});
    animator->SetTrigger("show");
    Step();
    EXPECT_TRUE(animator->IsPlaying("appear"));
    EXPECT_LT(root->transform()->localScale().x, 0.1f);
    float peak = 0;
    for (int i = 0; i < 40; ++i) {
        Step();
        peak = std::max(peak, root->transform()->localScale().x);
    }
    EXPECT_GT(peak, 1.05f);  // overshoots before settling
    // Exact on purpose: the rest scale has to be put back, not merely approached.
    EXPECT_EQ(root->transform()->localScale(), Vector3(1, 1, 1));
    // The trigger was used up: nothing starts again by itself.
    EXPECT_FALSE(animator->IsPlaying("appear"));
}

// A raised arm is held at the full angle between the blend in and the blend out, not swung.
TEST_F(AnimatorTest, RaiseHoldsItsAngleUntilTheTriggerRunsOut) {
    animator->AddClip({"lift", "raise", "hello", "ArmL", 150, 1, 1.0f});
    animator->SetTrigger("hello");
    StepSeconds(0.3);
    // The raise is applied after the rest rotation, in the arm's own frame. With the arm already
    // turned by 30 and 10 degrees, the opposite order would give another pose.
    const Quaternion raised = rest.rotation * rt::Euler(0, 0, 150);
    for (int frame = 0; frame < 20; ++frame) {
        Step();
        ASSERT_NEAR(std::abs(glm::dot(arm->transform()->localRotation(), raised)), 1, 1e-5f) << frame;
    }
    StepSeconds(0.8);  // past the duration and the blend out
    EXPECT_TRUE(SamePose(*arm->transform(), rest));
}

TEST_F(AnimatorTest, LoopingClipsBlendOutInsteadOfSnapping) {
    animator->AddClip({"walk", "walkBob", "walking", "ArmL", 0.5f, 1.0f, 0.4f});
    animator->SetBool("walking", true);
    // The 0.4 s duration has passed by now, yet the arm is still up: a bool holds its clip for as
    // long as it is on.
    StepSeconds(0.5);  // half a cycle: at the top
    float lifted = arm->transform()->localPosition().y - rest.position.y;
    EXPECT_GT(lifted, 0.45f);
    animator->SetBool("walking", false);
    Step();
    // One frame after the switch the arm must be strictly between rest and its last height; a snap
    // would read 0 here.
    float easing = arm->transform()->localPosition().y - rest.position.y;
    EXPECT_GT(easing, 0.0f);
    EXPECT_LT(easing, lifted);
    StepSeconds(0.2);
    EXPECT_TRUE(SamePose(*arm->transform(), rest));
}

// A settled animator rests between changes; every change that can start a clip still starts it.
TEST_F(AnimatorTest, ASettledAnimatorStartsOnEveryChangeThatPlaysAClip) {
    animator->AddClip({"walk", "walkBob", "walking", "ArmL", 0.5f, 1.0f, 0.4f});
    animator->AddClip({"hello", "wave", "greet", "ArmL", 20, 3.0f, 0.4f});
    struct Case {
        const char* name;
        std::function<void()> before;  // then everything settles
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a bool turned on", [] {}, [&] { animator->SetBool("walking", true); }},
        {"a trigger", [] {}, [&] { animator->SetTrigger("greet"); }},
        {"a bool turned on while time stood still", [] {},
         [&] {
             // The bool changes during frames in which no time passes. The animator must not
             // settle again on those and miss the start once time runs.
             rt::Time::SetTimeScale(0);
             animator->SetBool("walking", true);
             Step(3);
             rt::Time::SetTimeScale(1);
         }},
        {"a clip added for a bool already on", [&] { animator->SetBool("hop", true); },
         [&] {
             // The bool was set while no clip used it, so the new clip has to start from the
             // stored value, without a further change.
             animator->AddClip({"hop", "bounce", "hop", "ArmL", 0.3f, 2.0f, 0.4f});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        StepSeconds(0.5);
        // Motion seen later proves a start only if the arm is at rest now.
        ASSERT_TRUE(SamePose(*arm->transform(), rest));
        c.change();
        bool moved = false;
        for (int frame = 0; frame < 12; ++frame) {
            Step();
            moved = moved || !SamePose(*arm->transform(), rest);
        }
        EXPECT_TRUE(moved);
        // Cleared after every case, since a bool left on would keep the arm moving and make a
        // later switch to true no change at all.
        for (const char* held : {"walking", "hop"}) animator->SetBool(held, false);
        StepSeconds(0.5);
        EXPECT_TRUE(SamePose(*arm->transform(), rest));
    }
}

TEST_F(AnimatorTest, FileFieldsAreCheckedAndMissingTargetsStayIdle) {
    nlohmann::json bad = nlohmann::json::parse(R"({"clips": [{"name": "x", "kind": "spin"}]})");
    rt::RecordReader badReader(bad, "npc.prefab");
    EXPECT_THROW(animator->VisitFields(badReader), std::invalid_argument);

    nlohmann::json good = nlohmann::json::parse(
        R"({"clips": [{"name": "hello", "kind": "wave", "parameter": "greet", "target": "Nope/Arm"}]})");
    rt::RecordReader goodReader(good, "npc.prefab");
    // A fresh animator, so the count below sees only the clip from this record.
    auto* other = Spawn("Other")->AddComponent<Animator>();
    other->VisitFields(goodReader);
    ASSERT_EQ(other->clips().size(), 1u);
    // With the parameter on, the unmatched target is what keeps the clip idle, and that must raise
    // no hook error either.
    other->SetBool("greet", true);
    Step(5);
    EXPECT_FALSE(other->IsPlaying("hello"));
    EXPECT_TRUE(hookErrors.empty());
    EXPECT_FALSE(animator->GetBool("never set"));
}

}  // namespace
