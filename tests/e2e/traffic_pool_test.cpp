// The traffic cars a stage can have on the road are built while it loads: in the race every car shown
// is taken from the "Car" group's pool, which neither grows nor loses the prewarmed cars.
#include <algorithm>
#include <string>

#include "core/framework.h"
#include "e2e/level_play_world.h"
#include "entity/custom_entity_component.h"
#include "entity/entity_group_name.h"
#include "npc/car_element.h"
#include "npc/npc_car_setting.h"

namespace test {
namespace {

using Driver = Game::App::PlaySession::Driver;

class TrafficPoolTest : public LevelPlayWorld, public testing::WithParamInterface<std::string> {};

TEST_P(TrafficPoolTest, EveryCarOfTheRaceComesFromThePoolBuiltAtLoad) {
    Start(GetParam(), Driver::Autopilot);
    ASSERT_TRUE(WaitReady());
    const rt::EntityGroup* cars =
        Game::Framework::EntityComponent()->GetEntityGroup(std::string(Game::EntityGroupName::Car));
    ASSERT_NE(cars, nullptr);
    int prewarmed = 0;
    for (const auto& laneRef : Route()->NpcCarInThisRoute()) {
        const Game::CarElement* lane = laneRef.Get();
        ASSERT_NE(lane->NPCCarSetting(), nullptr);
        const int perKind = lane->CarsOnRoadAtOnce();
        EXPECT_GE(perKind, 1);
        prewarmed += perKind * static_cast<int>(lane->NPCCarSetting()->NpcList().size());
    }
    const int built = cars->InstanceCount();
    EXPECT_GE(built, prewarmed);
    EXPECT_EQ(cars->HeldInstances(), prewarmed);  // the release passes keep them

    int mostOnRoad = 0, fewest = built, most = built;
    StepUntil([this] { return session->finished(); }, 45,
              [&] {
                  mostOnRoad = std::max(mostOnRoad, cars->EntityCount());
                  fewest = std::min(fewest, cars->InstanceCount());
                  most = std::max(most, cars->InstanceCount());
              });
    EXPECT_EQ(most, built) << "a car was built mid-race";
    EXPECT_EQ(fewest, built) << "a prewarmed car was released mid-race";
    EXPECT_GE(mostOnRoad, 2);  // the lanes did run
}

// Two traffic stages: the last of the first city and the largest of the last.
INSTANTIATE_TEST_SUITE_P(Stages, TrafficPoolTest, testing::Values("Level_1_5", "Level_5_3"), LevelParamName);

}  // namespace
}  // namespace test
