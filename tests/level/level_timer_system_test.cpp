#include "level/level_timer_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bus/bus_player_control_input.h"
#include "bus/player_bus_entity.h"
#include "core/events/on_player_touch_down_event_args.h"
#include "core/events/on_player_touch_up_event_args.h"
#include "core/framework.h"
#include "core/game_logic_exception.h"
#include "data/save/game_data_system.h"
#include "level/level_world.h"
#include "platform/engine/time.h"
#include "platform/framework/event_manager.h"
#include "platform/input/pointer_event_data.h"

namespace Game {
namespace {

// A level with its bus ready and the race started, on 0.1 s frames.
class LevelTimerSystemTest : public test::LevelWorld {
protected:
    static constexpr double kFrame = 0.1;

    void SetUp() override {
        LevelWorld::SetUp();
        BuildLevel({{{"Ann"}, 300, 350}});
        Step();
        bus = LoadBus();
        timer = SystemBase::Create<LevelTimerSystem>();
        timer->StartWatch();
    }

    BusPlayerControlInput* Control() const {
        return bus->GetComponent<BusPlayerControlInput>(BusPlayerControlInput::UniqueId());
    }
    void Down() {
        Framework::EventComponent()->FireNow(this, OnPlayerTouchDownEventArgs::Create(&finger, {1080, 1500}));
    }
    void Up() {
        Framework::EventComponent()->FireNow(this, OnPlayerTouchUpEventArgs::Create(&finger, {1080, 1500}));
    }
    // Runs frames until `seconds` of the race have passed.
    void RunTo(double seconds) {
        Step(static_cast<int>((seconds - elapsed) / kFrame + 0.5), kFrame), elapsed = seconds;
    }

    // (Level, games, tap_time) of every tap report sent so far.
    std::vector<std::vector<std::string>> TapReports() const {
        std::vector<std::vector<std::string>> reports;
        for (const auto& values : Sent("qrt_pri_progress_tap"))
            reports.push_back({values.at("Level"), values.at("games"), values.at("tap_time")});
        return reports;
    }

    PlayerBusEntity* bus = nullptr;
    LevelTimerSystem* timer = nullptr;
    rt::PointerEventData finger;
    double elapsed = 0;
};

TEST_F(LevelTimerSystemTest, TapsAreReportedEveryFiveSecondsWithTheCountSinceTheLastReport) {
    // Four taps before 5 s, two before 10 s, one in the last 2.4 s of a 12.4 s level; each held 0.3 s.
    for (double tap : {0.55, 1.55, 2.55, 3.55, 6.55, 7.55, 11.55}) {
        RunTo(tap);
        Down();
        RunTo(tap + 0.3);
        Up();
    }
    RunTo(12.4);

    const std::vector<std::vector<std::string>> expected = {{"3", "4", "4"}, {"3", "4", "2"}};
    EXPECT_EQ(TapReports(), expected);
    EXPECT_EQ(Control()->TapCount, 1);
    EXPECT_NEAR(timer->RacingSeconds(), 12.4f, 1e-3f);
}

TEST_F(LevelTimerSystemTest, HoldTimeGrowsOnlyWhileTheFingerIsDown) {
    RunTo(1);
    Down();
    RunTo(1.5);
    EXPECT_NEAR(Control()->HoldTime, 0.5f, 1e-4f);
    Up();
    RunTo(3);  // released: nothing is added
    EXPECT_EQ(Control()->HoldTime, 0);
    Down();
    RunTo(3.2);
    Up();

    const auto actions = Sent("qrt_pri_progress_action");
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_NEAR(std::stof(actions[0].at("hold_time")), 0.5f, 1e-4f);
    EXPECT_NEAR(std::stof(actions[1].at("hold_time")), 0.2f, 1e-4f);
}

TEST_F(LevelTimerSystemTest, AfterTheBusLosesItsComponentsOnlyTheWatchRuns) {
    RunTo(1);
    Down();
    Up();
    bus->RemoveAllComponents();  // what a crash leaves
    RunTo(11);

    EXPECT_TRUE(TapReports().empty());
    EXPECT_NEAR(timer->RacingSeconds(), 11, 1e-3f);
}

// Without the save, both touch reports fail as every report does, with the report system's own
// error, and send nothing: the release at once, the tap report at 5 s (ending that frame's system
// updates, which the engine logs).
TEST_F(LevelTimerSystemTest, WithoutTheSaveBothTouchReportsFailWithTheReportSystemsError) {
    GameDataSystem::Get()->RemoveSelf();
    RunTo(1);
    Down();
    RunTo(1.5);
    try {
        Up();
        ADD_FAILURE() << "the release was reported";
    } catch (const GameLogicException& e) {
        EXPECT_STREQ(e.what(), "ReportEventSystem 需要 GameDataSystem");
    }
    EXPECT_FALSE(Control()->IsTouching());
    ASSERT_TRUE(hookErrors.empty());

    RunTo(5.5);
    ASSERT_EQ(hookErrors.size(), 1u);
    EXPECT_EQ(hookErrors[0].message, "ReportEventSystem 需要 GameDataSystem");
    EXPECT_TRUE(Sent("qrt_pri_progress_action").empty());
    EXPECT_TRUE(TapReports().empty());
    EXPECT_NEAR(timer->RacingSeconds(), 5.5f, 1e-3f);
}

TEST_F(LevelTimerSystemTest, TheWatchCountsScaledAndRealTimeAndKeepsItsValuesWhenStopped) {
    RunTo(2);
    rt::Time::SetTimeScale(0.5f);
    RunTo(4);
    float seconds = 0, realSeconds = 0;
    timer->StopWatch(seconds, realSeconds);
    RunTo(5);

    EXPECT_NEAR(seconds, 3, 1e-3f);
    EXPECT_NEAR(realSeconds, 4, 1e-3f);
    EXPECT_FLOAT_EQ(timer->RacingSeconds(), seconds);
    EXPECT_FLOAT_EQ(timer->RealRacingSeconds(), realSeconds);

    timer->StartWatch();
    EXPECT_EQ(timer->RacingSeconds(), 0);
    EXPECT_EQ(timer->RealRacingSeconds(), 0);
}

}  // namespace
}  // namespace Game
