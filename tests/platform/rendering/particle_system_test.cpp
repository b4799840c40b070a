/*
 * Drives particle systems through stepped time and checks their particle counts and their emitting
 * and playing states. The fixture builds a parent effect with a child beneath it, bursting 40 and
 * 10 particles, so a count shows at once which of the two a call has reached. Emitting and playing
 * are separate: a system stops emitting when its duration is over but goes on playing until its
 * last particle has died. Settings are made while the object is inactive, since a system that
 * plays on awake starts as soon as its object becomes active.
 */
#include "platform/rendering/particle_system.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine.h"
#include "support/test_world.h"

namespace {

using rt::ParticleSystem;
using rt::ParticleSystemStopBehavior;

class ParticleSystemTest : public test::TestWorld {
protected:
    // A system configured before it first becomes active, as a loaded effect is.
    ParticleSystem* MakeSystem(rt::GameObject* object, int burst, bool playOnAwake = false) {
        // The previous state is remembered and put back later, so an object that was inactive on
        // entry stays inactive. Adding the component to an active object would wake it before the
        // burst and the play-on-awake flag are set.
        bool wasActive = object->activeSelf();
        object->SetActive(false);
        auto* system = object->AddComponent<ParticleSystem>();
        system->settings().burstCount = burst;
        system->SetPlayOnAwake(playOnAwake);
        object->SetActive(wasActive);
        return system;
    }

    void SetUp() override {
        // The base class must set up first, because Spawn needs its world. The child is parented
        // before the systems are made, which is what lets calls on the parent reach it.
        TestWorld::SetUp();
        root = Spawn("WinEffect");
        child = Spawn("Sparks");
        child->transform()->SetParent(root->transform());
        parentSystem = MakeSystem(root, 40);
        childSystem = MakeSystem(child, 10);
    }

    rt::GameObject* root = nullptr;
    rt::GameObject* child = nullptr;
    ParticleSystem* parentSystem = nullptr;
    ParticleSystem* childSystem = nullptr;
};

TEST_F(ParticleSystemTest, PlayBurstsAndStopOrClearActOnChildrenWhenAsked) {
    struct Case {
        const char* name;
        void (*act)(ParticleSystem&);
        int parentAfter;
        int childAfter;
        bool parentEmitting;
        bool childEmitting;
    };
    // Each row acts on the parent alone. Where children are left out, the child must keep its 10
    // particles and go on emitting, even though the parent has been emptied.
    const Case cases[] = {
        {"stop keeps live particles", [](ParticleSystem& s) { s.Stop(); }, 40, 10, false, false},
        {"stop and clear",
         [](ParticleSystem& s) { s.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear); }, 0, 0,
         false, false},
        {"stop without children",
         [](ParticleSystem& s) { s.Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear); }, 0, 10,
         false, true},
        {"clear keeps emitting", [](ParticleSystem& s) { s.Clear(); }, 0, 0, true, true},
        {"clear without children", [](ParticleSystem& s) { s.Clear(false); }, 0, 10, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share the same two systems, so leftovers from the row before are stopped and
        // cleared first. No time is stepped inside the loop: the burst must come out within Play()
        // itself, and the duration of 10 cannot run out.
        parentSystem->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
        parentSystem->settings().duration = 10.0f;
        childSystem->settings().duration = 10.0f;
        parentSystem->Play();
        ASSERT_EQ(parentSystem->particleCount(), 40);
        ASSERT_EQ(childSystem->particleCount(), 10);
        c.act(*parentSystem);
        EXPECT_EQ(parentSystem->particleCount(), c.parentAfter);
        EXPECT_EQ(childSystem->particleCount(), c.childAfter);
        EXPECT_EQ(parentSystem->isEmitting(), c.parentEmitting);
        EXPECT_EQ(childSystem->isEmitting(), c.childEmitting);
    }
}

TEST_F(ParticleSystemTest, ParticlesMoveAndDieWithinTheirLifetime) {
    auto& s = parentSystem->settings();
    s.startLifetime = 1.0f;
    // Emission ends at 0.5 s and particles live for 1 s. After the steps below, a little over 0.6
    // s has passed, so nothing new appears but the burst is still alive; after another 0.5 s it is
    // past 1 s and everything is gone.
    s.duration = 0.5f;
    root->transform()->SetPosition({0, 10, 0});
    parentSystem->Play(false);
    EXPECT_TRUE(parentSystem->isPlaying());
    Step(6);
    ASSERT_EQ(parentSystem->particleCount(), 40);
    // Launched upward within the cone, spread out, sizes and colours kept per particle.
    float highest = 0;
    for (const rt::Vector3& p : parentSystem->positions()) highest = std::max(highest, p.y);
    // The object stands at y = 10, so this asks for a rise of at least 0.3 by the highest
    // particle.
    EXPECT_GT(highest, 10.3f);
    EXPECT_EQ(parentSystem->sizes().size(), 40u);
    EXPECT_EQ(parentSystem->colors().size(), 40u);

    StepSeconds(0.6);
    EXPECT_FALSE(parentSystem->isEmitting());  // duration over, not looping
    EXPECT_TRUE(parentSystem->isPlaying());    // still showing what it emitted
    StepSeconds(0.5);
    EXPECT_EQ(parentSystem->particleCount(), 0);
    EXPECT_FALSE(parentSystem->isPlaying());
}

TEST_F(ParticleSystemTest, RateMaxParticlesLoopingAndPlayOnAwake) {
    auto& s = parentSystem->settings();
    s.burstCount = 0;
    s.rateOverTime = 30.0f;
    // A lifetime of 10 s outlasts this test's steps, so no particle dies and the counts depend on
    // emission alone. At 30 per second, one second gives 30, with one to spare for how the steps
    // fall.
    s.startLifetime = 10.0f;
    s.duration = 1.0f;
    parentSystem->Play(false);
    StepSeconds(1.0);
    EXPECT_NEAR(parentSystem->particleCount(), 30, 1);

    s.maxParticles = 50;
    s.looping = true;
    s.burstCount = 15;
    parentSystem->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    parentSystem->Play(false);
    EXPECT_EQ(parentSystem->particleCount(), 15);
    // The rate alone would bring the count to 15 + 3 * 30 = 105, so exactly 50 shows the cap at
    // work. Still emitting after three times the duration shows the looping.
    StepSeconds(3.0);  // keeps looping, capped
    EXPECT_TRUE(parentSystem->isEmitting());
    EXPECT_EQ(parentSystem->particleCount(), 50);

    rt::GameObject* effect = Spawn("Auto");
    ParticleSystem* automatic = MakeSystem(effect, 12, true);
    // No step is needed: becoming active at the end of MakeSystem already released the burst.
    EXPECT_EQ(automatic->particleCount(), 12);
    // Hiding the effect clears it; showing it again starts over.
    effect->SetActive(false);
    EXPECT_EQ(automatic->particleCount(), 0);
    effect->SetActive(true);
    // Twelve and not 24: being shown again starts from an empty system.
    EXPECT_EQ(automatic->particleCount(), 12);
}

}  // namespace
