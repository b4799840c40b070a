// Every stage of every city played start to finish, one test per stage so they run side by side: the
// autopilot wins each of them, serving every stop in order; a finger held from the first frame crashes
// into traffic on every stage but the first, the tutorial without traffic; a release brings the bus to a
// hold and pins it there.
#include <fmt/format.h>

#include <array>
#include <map>
#include <vector>

#include "bus/bus_engine.h"
#include "bus/bus_fix_on_route.h"
#include "bus/bus_light.h"
#include "bus/bus_player_control_input.h"
#include "bus/bus_speed_meter.h"
#include "bus/bus_stop.h"
#include "bus/bus_to_target_distance.h"
#include "data/save/game_data_system.h"
#include "e2e/level_play_world.h"
#include "level/bus_route_finder.h"
#include "level/bus_target.h"
#include "level/level_timer_system.h"
#include "npc/car_element.h"
#include "npc/car_entity.h"
#include "npc/npc_people_entity.h"
#include "npc/npc_people_go_to_bus.h"
#include "npc/npc_people_go_to_end_point.h"
#include "npc/npc_people_in_bus.h"
#include "npc/npc_people_say_hellow.h"
#include "platform/analytics/analytics_services.h"
#include "platform/analytics/recording_analytics.h"
#include "platform/application.h"
#include "platform/engine/transform.h"
#include "platform/physics/rigidbody.h"
#include "platform/splines/spline_mesh.h"
#include "support/temp_folder.h"

namespace test {
namespace {

using Driver = Game::App::PlaySession::Driver;

// A passenger's step, from the component it carries.
enum class Phase { Waiting, WalkingIn, Riding, WalkingOut, Idle };

Phase PhaseOf(const Game::NpcPeopleEntity& npc) {
    if (npc.ContainComponent(Game::NpcPeopleSayHellow::UniqueId())) return Phase::Waiting;
    if (npc.ContainComponent(Game::NpcPeopleGoToBus::UniqueId())) return Phase::WalkingIn;
    if (npc.ContainComponent(Game::NpcPeopleInBus::UniqueId())) return Phase::Riding;
    if (npc.ContainComponent(Game::NpcPeopleGoToEndPoint::UniqueId())) return Phase::WalkingOut;
    return Phase::Idle;
}

float Distance(const rt::Vector3& a, const rt::Vector3& b) {
    return glm::length(a - b);
}

// Everything the autopilot run is judged by, gathered frame by frame.
struct RunRecord {
    std::vector<std::vector<Phase>> phases;  // per passenger in show order, consecutive repeats dropped
    std::vector<int> waves;                  // per passenger: frames on which its wave flag went up
    std::vector<size_t> stopsLeft;           // target list sizes, consecutive repeats dropped
    std::vector<float> haltDistances;        // bus to its stop point when a passenger starts walking
    bool clipStartDecreased = false;
};

class LevelPlayTest : public LevelPlayWorld {
protected:
    void Watch(RunRecord& record, std::map<const void*, bool>& waved, double& lastClip) {
        Game::BusRoute* route = Route();
        if (record.stopsLeft.empty() || record.stopsLeft.back() != route->TargetList().size())
            record.stopsLeft.push_back(route->TargetList().size());
        const double clip = route->PathGenerator()->clipFrom();
        // A bus standing at a stop settles on its springs when a touch hands it back to physics and
        // may slip a millimetre; a step back of a centimetre or more along the road is a fault.
        const double tolerance = 0.01 / route->SplineComputer()->CalculateLength();
        if (clip < lastClip - tolerance) record.clipStartDecreased = true;
        lastClip = clip;

        const auto& people = route->NpcPeople();
        for (size_t i = 0; i < people.size(); ++i) {
            const Game::NpcPeopleEntity* npc = people[i].Get();
            if (npc == nullptr) continue;
            if (record.phases.size() <= i) {
                record.phases.emplace_back();
                record.waves.push_back(0);
            }
            const Phase phase = PhaseOf(*npc);
            if (!record.phases[i].empty() && record.phases[i].back() == phase) continue;
            record.phases[i].push_back(phase);
            // The bus must stand at the stop point as the walk in or out starts.
            const Game::BusTarget* stop =
                route->TargetList().empty() ? nullptr : route->TargetList()[0].Get();
            const rt::Vector3 bus = Bus()->CachedTransform()->position();
            if (phase == Phase::WalkingIn && stop != nullptr)
                record.haltDistances.push_back(Distance(bus, stop->BusStopTarget.Get()->position()));
            if (phase == Phase::WalkingOut && stop != nullptr)
                record.haltDistances.push_back(Distance(bus, stop->BusEndStopPoine.Get()->position()));
        }
        for (size_t i = 0; i < people.size(); ++i) {
            const Game::NpcPeopleEntity* npc = people[i].Get();
            auto* hello =
                npc != nullptr
                    ? npc->GetComponent<Game::NpcPeopleSayHellow>(Game::NpcPeopleSayHellow::UniqueId())
                    : nullptr;
            const bool up = hello != nullptr && hello->IsSayHellow();
            if (up && !waved[npc]) ++record.waves[i];
            if (hello != nullptr) waved[npc] = up;
        }
    }
};

class StagePlayTest : public LevelPlayTest, public testing::WithParamInterface<std::string> {};

TEST_P(StagePlayTest, TheAutopilotWinsServingTheStopsInOrder) {
    Start(GetParam(), Driver::Autopilot);
    ASSERT_TRUE(WaitReady());
    const size_t stops = Route()->TargetList().size();
    RunRecord record;
    std::map<const void*, bool> waved;
    double lastClip = 0;
    ASSERT_TRUE(StepUntil([this] { return session->finished(); }, 240, [&] { Watch(record, waved, lastClip); }))
        << "the level never ended";
    StepSeconds(3);  // a second finish event would arrive by now

    EXPECT_TRUE(session->victory());
    EXPECT_TRUE(Game::LevelBusSystem::Get()->WinOrLose);
    EXPECT_EQ(session->lines().size(), 1u);  // one outcome read
    EXPECT_TRUE(Route()->TargetList().empty());
    std::vector<size_t> countdown;
    for (size_t left = stops; left + 1 > 0; --left) countdown.push_back(left);
    EXPECT_EQ(record.stopsLeft, countdown);

    ASSERT_EQ(record.phases.size(), stops);
    // A served passenger keeps its walk-out component as it idles at its end point.
    const std::vector<Phase> served{Phase::Waiting, Phase::WalkingIn, Phase::Riding, Phase::WalkingOut};
    for (size_t i = 0; i < stops; ++i) {
        EXPECT_EQ(record.phases[i], served) << "passenger " << i;
        EXPECT_EQ(record.waves[i], 1) << "passenger " << i;
    }
    ASSERT_EQ(record.haltDistances.size(), 2 * stops);
    for (float d : record.haltDistances) EXPECT_LE(d, 1.0f);
    EXPECT_FALSE(record.clipStartDecreased);
    EXPECT_GT(Route()->PathGenerator()->clipFrom(), 0.5);
    EXPECT_GT(session->racingSeconds(), 10.0f);
}

INSTANTIATE_TEST_SUITE_P(AllStages, StagePlayTest, testing::ValuesIn(StageNames(true)), LevelParamName);

// Components the bus carries while it drives; a crash leaves it none of them.
bool CarriesAnyDrivingComponent(const Game::PlayerBusEntity& bus) {
    for (int id : {Game::BusPlayerControlInput::UniqueId(), Game::BusSpeedMeter::UniqueId(),
                   Game::BusEngine::UniqueId(), Game::BusStop::UniqueId(), Game::BusFixOnRoute::UniqueId(),
                   Game::BusToTargetDistance::UniqueId(), Game::BusLight::UniqueId(),
                   Game::BusRouteFinder::UniqueId()}) {
        if (bus.ContainComponent(id)) return true;
    }
    return false;
}

class HoldPlayTest : public LevelPlayTest, public testing::WithParamInterface<std::string> {};

TEST_P(HoldPlayTest, HoldingFromTheFirstFrameCrashesIntoTraffic) {
    {
        Start(GetParam(), Driver::Timeline, Game::App::TouchTimeline::Parse("down 0\n", "hold.txt"));
        ASSERT_TRUE(WaitReady());
        ASSERT_TRUE(StepUntil([this] { return session->finished(); }, 120)) << "no crash";
        EXPECT_FALSE(session->victory());
        EXPECT_FALSE(Game::LevelBusSystem::Get()->WinOrLose);
        EXPECT_FALSE(Route()->TargetList().empty());
        EXPECT_FALSE(CarriesAnyDrivingComponent(*Bus()));
        ASSERT_NE(Bus()->CarEntity(), nullptr);

        // Exactly the hit car's lane is frozen: its cars stand, while other lanes keep spawning.
        Game::CarElement* frozen = nullptr;
        std::vector<Game::CarElement*> running;
        for (const auto& lane : Route()->NpcCarInThisRoute()) {
            if (lane->IsCollision) {
                EXPECT_EQ(frozen, nullptr) << "a second frozen lane";
                frozen = lane.Get();
            } else {
                running.push_back(lane.Get());
            }
        }
        ASSERT_NE(frozen, nullptr);
        EXPECT_NE(std::find(frozen->AllCar.begin(), frozen->AllCar.end(), Bus()->CarEntity()),
                  frozen->AllCar.end());
        std::vector<rt::Vector3> standing;
        for (const auto& car : frozen->AllCar) standing.push_back(car->CachedTransform()->position());
        // Where each running lane's cars are; pooled cars come back at the same address, so positions
        // tell a lane that moves on from one that stands.
        auto carPositions = [](const Game::CarElement& lane) {
            std::vector<rt::Vector3> positions;
            for (const auto& car : lane.AllCar) {
                if (car) positions.push_back(car->CachedTransform()->position());
            }
            return positions;
        };
        std::map<const Game::CarElement*, std::vector<rt::Vector3>> before;
        for (Game::CarElement* lane : running) before[lane] = carPositions(*lane);

        StepSeconds(8);
        ASSERT_EQ(frozen->AllCar.size(), standing.size());
        for (size_t i = 0; i < standing.size(); ++i) {
            if (frozen->AllCar[i] == Bus()->CarEntity()) continue;  // the hit car was pushed away
            EXPECT_LT(Distance(frozen->AllCar[i]->CachedTransform()->position(), standing[i]), 0.01f);
        }
        for (Game::CarElement* lane : running) EXPECT_NE(carPositions(*lane), before[lane]) << "a lane stopped";
        EXPECT_EQ(session->lines().size(), 1u);  // one outcome read
    }
}

INSTANTIATE_TEST_SUITE_P(TrafficStages, HoldPlayTest, testing::ValuesIn(StageNames(false)), LevelParamName);

TEST_F(LevelPlayTest, ReleasingAtSpeedBringsTheBusToAHoldAndPinsIt) {
    Start("Level_1_1", Driver::Timeline, Game::App::TouchTimeline::Parse("down 0\nup 4\n", "brake.txt"));
    ASSERT_TRUE(WaitReady());
    ASSERT_TRUE(StepUntil([] { return !rt::PointerInput::Get().IsDown(0); }, 10));
    const float releaseSpeed = glm::length(Bus()->Rigidbody()->velocity());
    EXPECT_GT(releaseSpeed, 8.0f);
    ASSERT_TRUE(StepUntil([] { return glm::length(Bus()->Rigidbody()->velocity()) <= 0.01f; }, 1.5))
        << "no hold within 1.5 s";
    const rt::Vector3 held = Bus()->CachedTransform()->position();
    StepSeconds(3);
    EXPECT_LT(glm::length(rt::Vector2(Bus()->CachedTransform()->position().x - held.x,
                                      Bus()->CachedTransform()->position().z - held.z)),
              0.05f);
    EXPECT_FALSE(session->finished());
}

TEST_F(LevelPlayTest, ANameThatIsNoLevelFailsNamingIt) {
    struct Case {
        const char* name;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"Level_1", "no level 'Level_1': level names read Level_<level>_<stage>"},
        {"Town_1_1", "no level 'Town_1_1': level names read Level_<level>_<stage>"},
        {"Level_9_9",
         "no level 'Level_9_9': " BUSGAME_ASSET_ROOT "/Game/Scene/Level_9_9.scene does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game::App::PlaySession::Config config;
        config.levelName = c.name;
        try {
            Game::App::PlaySession bad(std::move(config), *engine, kAssetRoot);
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST_F(LevelPlayTest, TheRaceReportsTapsEveryFiveSecondsAndEachReleaseWithItsHoldTime) {
    TempFolder data;
    rt::Application::SetPersistentDataPath(data.path());
    rt::RecordingAttributionSdk* attribution = rt::InstallRecordingServices().attribution;
    Start("Level_1_2", Driver::Autopilot);
    ASSERT_TRUE(WaitReady());

    // Frame times of the race start and of each report, and the releases the player made.
    std::optional<double> raceStart;
    std::vector<double> tapTimes;
    std::vector<std::string> tapCounts;
    int releases = 0;
    bool wasTouching = false;
    size_t seen = 0;
    ASSERT_TRUE(StepUntil([this] { return session->finished(); }, 240,
                          [&] {
                              const double now = engine->clock().unscaledTime;
                              if (!raceStart && Game::LevelTimerSystem::Get() != nullptr) raceStart = now;
                              auto* control = Bus()->GetComponent<Game::BusPlayerControlInput>(
                                  Game::BusPlayerControlInput::UniqueId());
                              const bool touching = control != nullptr && control->IsTouching();
                              if (wasTouching && !touching && control != nullptr) ++releases;
                              wasTouching = touching;
                              for (; seen < attribution->events.size(); ++seen) {
                                  const auto& event = attribution->events[seen];
                                  if (event.name == "qrt_pri_progress_tap") {
                                      tapTimes.push_back(now);
                                      tapCounts.push_back(event.values.at("tap_time"));
                                  }
                              }
                          }));
    ASSERT_TRUE(raceStart.has_value());
    ASSERT_GE(tapTimes.size(), 2u) << "the race is long enough for two reports";
    for (size_t i = 0; i < tapTimes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(tapTimes[i] - *raceStart, 5.0 * static_cast<double>(i + 1), 2 * kFrameDelta);
    }
    // The autopilot touches down at the start of the race, so the first report counts at least that one.
    EXPECT_NE(tapCounts.front(), "0");

    std::vector<const rt::RecordingAttributionSdk::Event*> actions;
    for (const auto& event : attribution->events)
        if (event.name == "qrt_pri_progress_action") actions.push_back(&event);
    EXPECT_GT(releases, 0) << "the autopilot brakes for traffic on this stage";
    EXPECT_EQ(static_cast<int>(actions.size()), releases);
    for (const auto* action : actions) EXPECT_GT(std::stod(action->values.at("hold_time")), 0.0);
    // End the run while the data folder is still there: its last save goes in at shutdown.
    session.reset();
    engine->Shutdown();
}
}  // namespace
}  // namespace test
