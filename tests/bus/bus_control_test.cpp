#include <gtest/gtest.h>

#include <cmath>

#include "bus/bus_engine.h"
#include "bus/bus_fix_on_route.h"
#include "bus/bus_light.h"
#include "bus/bus_player_control_input.h"
#include "bus/bus_speed_meter.h"
#include "bus/bus_stop.h"
#include "bus/bus_world.h"
#include "data/save/game_data_system.h"
#include "data/save/save_file_codec.h"
#include "platform/analytics/analytics_services.h"
#include "platform/analytics/recording_analytics.h"
#include "platform/app_facts/application.h"
#include "platform/rendering/material.h"
#include "services/report_event_system.h"
#include "support/temp_folder.h"

namespace Game {
namespace {

// A bus on the straight route as the first touch leaves it: standing components, engine and hold.
class BusControlTest : public test::BusWorld {
protected:
    void SetUp() override {
        BusWorld::SetUp();
        SpawnRoute();
        SpawnBus({0, 0.5f, 10});
        Body()->SetIsKinematic(true);  // as placed for the level, until the first touch
        control = Attach<BusPlayerControlInput>();
        meter = Attach<BusSpeedMeter>();
        Attach<BusRouteFinder>();
        Attach<BusFixOnRoute>();
        Attach<BusLight>();
        Attach<BusEngine>();
        Attach<BusStop>();
        Register();
    }

    float Speed() const { return glm::length(Body()->velocity()); }
    rt::Color Emission() const { return bus->BusMeshRender()->material()->GetColor("_EmissionColor"); }

    BusPlayerControlInput* control = nullptr;
    BusSpeedMeter* meter = nullptr;
    rt::PointerEventData fingerA;
    rt::PointerEventData fingerB;
};

TEST_F(BusControlTest, OnlyTheFirstFingerDrivesAndOnlyItsReleaseBrakes) {
    TouchDown(fingerA);
    StepPhysics(1);
    EXPECT_TRUE(control->IsTouching());
    EXPECT_FALSE(Body()->isKinematic());
    EXPECT_TRUE(bus->BusAni()->GetBool("Show"));
    EXPECT_EQ(control->TapCount, 1);

    TouchDown(fingerB);
    StepPhysics(1);
    TouchUp(fingerB);
    StepPhysics(30);
    EXPECT_TRUE(control->IsTouching());
    EXPECT_TRUE(bus->BusAni()->GetBool("Show"));
    EXPECT_EQ(control->TapCount, 1);  // the second finger is not counted
    EXPECT_EQ(Emission(), (rt::Color{0, 0, 0, 1}));
    const float drivingSpeed = Speed();
    EXPECT_GT(drivingSpeed, 0.3f);

    control->HoldTime = 2.5f;
    TouchUp(fingerA);
    StepPhysics(2);  // released at the first frame's dispatch, lit by the second frame's update
    EXPECT_FALSE(control->IsTouching());
    EXPECT_FALSE(bus->BusAni()->GetBool("Show"));
    EXPECT_EQ(control->HoldTime, 0);
    EXPECT_EQ(Emission(), (rt::Color{1, 0, 0, 1}));
    ASSERT_TRUE(hookErrors.empty()) << hookErrors.front().message;
}

TEST_F(BusControlTest, DetachingDropsTheTouchAndStopsListening) {
    TouchDown(fingerA);
    StepPhysics(1);
    bus->RemoveComponent(BusPlayerControlInput::UniqueId());
    EXPECT_FALSE(control->IsTouching());
    EXPECT_EQ(events->Count(OnPlayerTouchDownEventArgs::UniqueId()), 0);
    EXPECT_EQ(events->Count(OnPlayerTouchUpEventArgs::UniqueId()), 0);
}

// At shutdown the application root goes first: its event manager drops every handler before the bus
// under it detaches its components, and that detach must not fail on the handlers already gone.
TEST_F(BusControlTest, ABusTornDownAfterTheEventManagerDetachesQuietly) {
    rt::GameObject* spine = events->gameObject();
    bus->transform()->SetParent(spine->transform(), true);
    rt::Object::Destroy(spine);
    StepPhysics(1);
    EXPECT_TRUE(hookErrors.empty()) << hookErrors.front().hook << ": " << hookErrors.front().message;
}

// Held from rest, the push is engineMaxForce x (1 - v / maxForwardSpeed) along the road: on 1,000 kg
// that is v(t) = 10 (1 - e^(-t / 10)) m/s, 0.95 m/s after a second.
TEST_F(BusControlTest, HoldingPushesAlongTheRoadWithTheEngineCurve) {
    TouchDown(fingerA);
    StepPhysics(1);
    StepPhysics(50);
    const rt::Vector3 v = Body()->velocity();
    EXPECT_NEAR(v.z, 10 * (1 - std::exp(-1.0f / 10)), 0.03f);
    EXPECT_NEAR(v.x, 0, 1e-4f);
    EXPECT_NEAR(meter->Speed(), glm::length(meter->Velocity()), 1e-6f);
}

// Released at 0.6 m/s the brake (5000 N x v / 10) slows the bus gradually; at 0.5 m/s it is stopped
// dead where it is, and held at that point until the next touch.
TEST_F(BusControlTest, AReleaseAtWalkingPaceBrakesThenPinsTheBusWhereItFirstStopped) {
    TouchDown(fingerA);
    StepPhysics(1);
    TouchUp(fingerA);
    StepPhysics(1);
    Body()->SetVelocity({0, 0, 0.6f});
    const float startZ = Body()->position().z;

    StepPhysics(5);
    EXPECT_GT(Speed(), 0.5f);
    EXPECT_LT(Speed(), 0.6f);
    EXPECT_GT(Body()->position().z, startZ);

    StepPhysics(40);
    EXPECT_EQ(Body()->velocity(), rt::Vec3::zero);
    EXPECT_EQ(Body()->angularVelocity(), rt::Vec3::zero);
    const rt::Vector3 rest = bus->transform()->position();
    EXPECT_GT(rest.z, startZ + 0.1f);  // it rolled on while braking

    bus->transform()->SetPosition(rest + rt::Vector3{0, 0, 0.3f});
    StepPhysics(1);
    test::ExpectNear(bus->transform()->position(), rest, 1e-4f);

    // A new touch forgets the hold point.
    TouchDown(fingerA);
    StepPhysics(30);
    EXPECT_GT(bus->transform()->position().z, rest.z + 0.05f);
    ASSERT_TRUE(hookErrors.empty()) << hookErrors.front().message;
}

// With the default brake curve a bus released at rest gets no push backwards, and is held at once.
TEST_F(BusControlTest, ATapAtRestLeavesTheBusStandingWhereItWas) {
    const rt::Vector3 start = bus->transform()->position();
    TouchDown(fingerA);
    StepPhysics(1);
    TouchUp(fingerA);
    StepPhysics(20);
    test::ExpectNear(bus->transform()->position(), start, 1e-3f);
    EXPECT_EQ(Body()->velocity(), rt::Vec3::zero);
}

// The release reports how long the finger was held, with the saved progress of the player.
class BusControlReportTest : public BusControlTest {
protected:
    void SetUp() override {
        BusControlTest::SetUp();
        rt::ResetAnalyticsForTests();
        rt::Application::SetPersistentDataPath(dataFolder.path());
        rt::Application::SetDeviceUniqueIdentifier("device-bus");
        rt::Application::SetEditor(true);  // a plain-text save
        auto sdk = std::make_unique<rt::RecordingAttributionSdk>();
        attribution = sdk.get();
        rt::AnalyticsServices::SetAttribution(std::move(sdk));
        rt::AnalyticsServices::SetSocial(std::make_unique<rt::RecordingSocialSdk>());
        PersistenceData saved;
        saved.passLevel = 4;
        saved.nowLevelPlayCount = 3;
        test::WriteBytes(dataFolder.path() / "save.dat", SaveFileCodec::Encode(saved, {}, true));
        GameDataSystem::Create<GameDataSystem>();
        ReportEventSystem::Create<ReportEventSystem>();
    }
    void TearDown() override {
        BusControlTest::TearDown();
        rt::ResetAnalyticsForTests();
    }

    test::TempFolder dataFolder;
    rt::RecordingAttributionSdk* attribution = nullptr;
};

TEST_F(BusControlReportTest, TheMatchingReleaseReportsTheHoldTimeAndResetsIt) {
    TouchDown(fingerA);
    TouchDown(fingerB);
    StepPhysics(1);
    control->HoldTime = 1.5f;  // as the level timer counts it
    TouchUp(fingerB);
    StepPhysics(1);
    attribution->events.clear();  // whatever the systems sent as they started
    TouchUp(fingerA);
    StepPhysics(1);

    ASSERT_EQ(attribution->events.size(), 1u);
    const auto& event = attribution->events[0];
    EXPECT_EQ(event.name, "qrt_pri_progress_action");
    EXPECT_EQ(event.values.at("hold_time"), "1.5");
    EXPECT_EQ(event.values.at("Level"), "5");
    EXPECT_EQ(event.values.at("games"), "3");
    EXPECT_EQ(control->HoldTime, 0);
}

}  // namespace
}  // namespace Game
