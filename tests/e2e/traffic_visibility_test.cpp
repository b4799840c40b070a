// Traffic plays fair on every stage: wherever the bus may be while a car can still reach a crossing in
// its way, the follow camera's view already shows that car at least 2 s before it gets there.
#include <fmt/format.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/level_play/camera_view.h"
#include "app/level_play/traffic_view.h"
#include "camera/level_camera_entity.h"
#include "e2e/level_play_world.h"
#include "level/level_camera_system.h"
#include "npc/car_element.h"
#include "npc/npc_car_setting.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/splines/spline.h"
#include "platform/virtual_camera/virtual_camera.h"

namespace test {
namespace {

using Driver = Game::App::PlaySession::Driver;

constexpr float kAspect = 540.0f / 960.0f;  // the portrait screen, width over height
constexpr float kScreenMargin = 0.92f;      // the car's centre stays inside 92% of the half view
constexpr float kWarning = 2.0f;            // s a car is in view before it reaches the crossing
constexpr float kBusTopSpeed = 10.0f;       // m/s, the held bus's top speed, a little high
constexpr float kBusBand = 8.0f;            // m before the crossing where the bus is in the lane

class TrafficVisibilityTest : public LevelPlayWorld, public testing::WithParamInterface<std::string> {};

TEST_P(TrafficVisibilityTest, EveryLaneShowsItsCarsTwoSecondsBeforeTheCrossing) {
    Start(GetParam(), Driver::Timeline, Game::App::TouchTimeline::Parse("", "none.txt"));
    ASSERT_TRUE(WaitReady());
    Game::LevelCameraEntity* rig = Game::LevelCameraSystem::Get()->CurrentCamera();
    ASSERT_NE(rig, nullptr);
    rt::VirtualCamera* follow = rig->FollowCamera();
    ASSERT_NE(follow, nullptr);
    // A stand-in for the bus, moved along the route; the follow camera is pointed at it.
    rt::GameObject* standIn = Spawn("BusStandIn");
    follow->SetFollow(standIn->transform());
    follow->SetLookAt(standIn->transform());
    const float busHeight = Bus()->CachedTransform()->position().y;

    const Game::BusRoute* route = Route();
    const rt::Spline* road = route->SplineComputer();
    const Game::App::TrafficView view(*route);
    ASSERT_EQ(view.crossings().size(), route->NpcCarInThisRoute().size()) << "a lane that never meets the route";
    for (size_t i = 0; i < view.crossings().size(); ++i) {
        SCOPED_TRACE(fmt::format("lane {0}", i + 1));
        const Game::CarElement* lane = route->NpcCarInThisRoute()[i].Get();
        ASSERT_NE(lane->NPCCarSetting(), nullptr);
        const float speed = lane->NPCCarSetting()->NpcSpeed() / rt::Time::fixedDeltaTime();
        const rt::Spline* laneSpline = lane->SplineComputer();
        const double laneLength = laneSpline->CalculateLength();
        const float crossingAt = view.crossings()[i].routeDistance;
        rt::SplineSample sample;
        road->Evaluate(road->Travel(0.0, crossingAt), sample);
        laneSpline->Project(sample.position, sample);
        const double crossingOnLane = sample.percent * laneLength;
        ASSERT_GE(crossingOnLane, speed * kWarning) << "cars start less than 2 s from the crossing";

        // Every bus position from which a held bus reaches the lane within the warning time.
        for (float back = kBusBand; back <= kBusBand + kBusTopSpeed * kWarning; back += 1.0f) {
            road->Evaluate(road->Travel(0.0, std::max(0.0f, crossingAt - back)), sample);
            standIn->transform()->SetPositionAndRotation(sample.position + rt::Vector3(0, busHeight, 0),
                                                         sample.rotation);
            follow->SnapToTargets();
            for (float ahead : {kWarning, kWarning * 0.5f}) {
                const double at = (crossingOnLane - speed * ahead) / laneLength;
                const rt::Vector3 car = laneSpline->EvaluatePosition(at) + rt::Vector3(0, 1.0f, 0);
                EXPECT_TRUE(Game::App::InCameraView(follow->statePosition(), follow->stateRotation(),
                                                 follow->fieldOfView(), kAspect, kScreenMargin, car))
                    << "bus " << back << " m before the crossing, car " << ahead << " s from it";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllStages, TrafficVisibilityTest, testing::ValuesIn(StageNames(false)), LevelParamName);

}  // namespace
}  // namespace test
