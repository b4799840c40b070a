#include "level/bus_route.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "bus/player_bus_entity.h"
#include "entity/entity_utility.h"
#include "level/bus_route_finder.h"
#include "level/level_world.h"
#include "level/scene_manager.h"
#include "npc/car_element.h"
#include "npc/npc_peoele_look_at_bus.h"
#include "npc/npc_people_entity.h"
#include "npc/npc_people_say_hellow.h"
#include "platform/engine/random.h"

namespace Game {
namespace {

class BusRouteTest : public test::LevelWorld {
protected:
    static BusRoute* RouteOf(const std::vector<rt::GameObject*>& roots, std::size_t index) {
        return roots[index]->GetComponent<BusRoute>();
    }
    // The asset names of the route's passengers, in show order.
    static std::vector<std::string> PassengerNames(const BusRoute& route) {
        std::vector<std::string> names;
        for (const auto& people : route.NpcPeople())
            names.push_back(people.Get() ? people->name() : "(gone)");
        return names;
    }
};

TEST_F(BusRouteTest, TheSceneListsItsRoutesAndTheirStops) {
    std::vector<rt::GameObject*> roots = BuildLevel({{{"Ann"}, 100, 150}, {{"Bob"}, 200, 250}});
    Step();

    const SceneManager* level = SceneManager::Current();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->BusRoutes().size(), 2u);
    EXPECT_EQ(level->BusRoutes()[0].Get(), RouteOf(roots, 1));
    EXPECT_EQ(level->BusRoutes()[1].Get(), RouteOf(roots, 2));
    const BusRoute& route = *RouteOf(roots, 1);
    EXPECT_EQ(route.SplineComputer(), roots[1]->GetComponent<rt::Spline>());
    ASSERT_EQ(route.TargetList().size(), 2u);
    const BusTarget& second = *route.TargetList()[1].Get();
    EXPECT_EQ(second.NpcName, std::vector<std::string>{"Bob"});
    EXPECT_FLOAT_EQ(second.BusStopTarget->position().z, 200);
    EXPECT_FLOAT_EQ(second.BusEndStopPoine->position().z, 250);
    ASSERT_EQ(route.NpcCarInThisRoute().size(), 1u);
    EXPECT_EQ(route.NpcCarInThisRoute()[0].Get(), roots[3]->GetComponent<CarElement>());
    EXPECT_TRUE(route.NpcPeople().empty());
}

TEST_F(BusRouteTest, TheRouteFinderStartsRouteZeroAndShowsItsFirstPassengerOnly) {
    std::vector<rt::GameObject*> roots = BuildLevel({{{"Ann"}, 100, 150}, {{"Bob"}, 200, 250}});
    Step();
    PlayerBusEntity* bus = LoadBus();
    BusRoute* route = RouteOf(roots, 1);

    const auto* finder = bus->GetComponent<BusRouteFinder>(BusRouteFinder::UniqueId());
    ASSERT_NE(finder, nullptr);
    EXPECT_EQ(finder->CurrentBusRoute(), route);
    EXPECT_EQ(finder->Priority(), EntityComponentPriority::RouteFinder);
    EXPECT_TRUE(roots[3]->GetComponent<CarElement>()->IsAction);
    EXPECT_FALSE(roots[4]->GetComponent<CarElement>()->IsAction);

    ASSERT_TRUE(StepUntil([&] { return !route->NpcPeople().empty(); }));
    Step(10);  // nothing else is shown meanwhile: not stop 2's passenger, not the other route's
    EXPECT_EQ(PassengerNames(*route), std::vector<std::string>{"Ann"});
    EXPECT_TRUE(RouteOf(roots, 2)->NpcPeople().empty());

    NpcPeopleEntity* ann = route->NpcPeople()[0].Get();
    const rt::Vector3 idle = route->TargetList()[0]->NpcIdlePoint->position();
    EXPECT_FLOAT_EQ(ann->transform()->position().x, idle.x);
    EXPECT_FLOAT_EQ(ann->transform()->position().y, idle.y);
    EXPECT_FLOAT_EQ(ann->transform()->position().z, idle.z);
    EXPECT_TRUE(ann->ContainComponent(NpcPeoeleLookAtBus::UniqueId()));
    EXPECT_TRUE(ann->ContainComponent(NpcPeopleSayHellow::UniqueId()));
    EXPECT_EQ(route->TargetList().size(), 2u);
}

// A passenger from the pool is shown before the show call returns; a fresh one arrives frames later.
// Either way nothing is left loading once it stands at its stop.
TEST_F(BusRouteTest, NoPassengerIsLeftLoadingOnceShownFreshOrFromThePool) {
    std::vector<rt::GameObject*> roots = BuildLevel({{{"Ann"}, 100, 150}});
    BusRoute* route = RouteOf(roots, 1);
    route->ShowNpcEntity();
    EXPECT_TRUE(route->LoadingId().has_value());
    ASSERT_TRUE(StepUntil([&] { return route->NpcPeople().size() == 1; }));
    EXPECT_FALSE(route->LoadingId().has_value());

    EntityUtility::HideEntity(route->NpcPeople()[0].Get());
    Step();
    route->ShowNpcEntity();
    ASSERT_EQ(route->NpcPeople().size(), 2u);  // shown within the call
    EXPECT_FALSE(route->LoadingId().has_value());
}

// Every passenger the stops may show is read while the level loads, before any is shown, so no
// show mid-race reads a file.
TEST_F(BusRouteTest, EveryPassengerTheStopsNameIsLoadedOnceTheRouteStarts) {
    std::vector<rt::GameObject*> roots = BuildLevel({{{"Ann"}, 100, 150}, {{"Bob", "Cid"}, 200, 250}});
    const BusRoute& route = *RouteOf(roots, 1);
    Step(2);  // the route starts, then the loads arrive
    EXPECT_TRUE(route.NpcPeople().empty());
    // The other route names Cid as well and holds it too.
    for (const auto& [name, holds] : {std::pair{"Ann", 1}, {"Bob", 1}, {"Cid", 2}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(manager->HoldCount(AssetPathUtility::GetEntityAssetPath(std::string("Npc/") + name)), holds);
    }
}

// A stop's names are all reachable by the random pick, and a single name is always the one shown.
TEST_F(BusRouteTest, ThePassengerIsPickedFromEveryNameOfTheStop) {
    struct Case {
        std::vector<std::string> names;
        std::set<std::string> expected;
    };
    const std::vector<Case> cases = {
        {{"Bob"}, {"Bob"}},
        {{"Ann", "Bob", "Cid"}, {"Ann", "Bob", "Cid"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.size());
        std::vector<rt::GameObject*> roots = BuildLevel({{c.names, 100, 150}});
        BusRoute* route = RouteOf(roots, 1);
        rt::Random::InitState(11);
        constexpr std::size_t kShows = 24;
        for (std::size_t i = 0; i < kShows; ++i) {
            route->ShowNpcEntity();
            ASSERT_TRUE(StepUntil([&] { return route->NpcPeople().size() == i + 1; }));
        }
        const std::vector<std::string> names = PassengerNames(*route);
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), c.expected);
        for (const auto& people : route->NpcPeople()) EntityUtility::HideEntity(people.Get());
        for (rt::GameObject* root : roots) rt::Object::Destroy(root);
        Step();
    }
}

// The whole cycle of a three-stop route: the bus is put at each pick-up and drop-off point in turn and
// the passengers do the rest. Every frame, no passenger is shown ahead of its stop's turn.
TEST_F(BusRouteTest, ServingTheStopsEmptiesTheListFromItsFrontAndWinsAfterTheLast) {
    std::vector<rt::GameObject*> roots =
        BuildLevel({{{"Ann"}, 100, 120}, {{"Bob"}, 160, 180}, {{"Cid"}, 220, 240}});
    Step();
    PlayerBusEntity* bus = LoadBus();
    BusRoute* route = RouteOf(roots, 1);
    std::vector<std::size_t> stopsLeft = {route->TargetList().size()};
    bool shownEarly = false;
    // Steps until `done` (answering whether it came), watching the stop count and the passengers shown.
    auto run = [&](auto done) {
        for (int frame = 0; frame < 600 && !done(); ++frame) {
            Step();
            const std::size_t left = route->TargetList().size();
            if (left != stopsLeft.back()) stopsLeft.push_back(left);
            if (route->NpcPeople().size() > 3 - left + 1) shownEarly = true;
        }
        return done();
    };
    auto putBusAt = [&](const rt::Transform* point) { bus->transform()->SetPosition(point->position()); };

    for (std::size_t stop = 0; stop < 3; ++stop) {
        SCOPED_TRACE(stop);
        ASSERT_TRUE(run([&] { return route->NpcPeople().size() == stop + 1; }));
        const BusTarget* target = route->TargetList().front().Get();
        NpcPeopleEntity* passenger = route->NpcPeople()[stop].Get();
        EXPECT_EQ(passenger->name(), target->NpcName[0]);

        putBusAt(target->BusStopTarget.Get());
        ASSERT_TRUE(run([&] { return !passenger->People()->activeSelf(); }));  // boarded
        EXPECT_EQ(route->TargetList().size(), 3 - stop);
        putBusAt(target->BusEndStopPoine.Get());
        ASSERT_TRUE(run([&] { return route->TargetList().size() == 2 - stop; }));  // dropped off
        EXPECT_TRUE(passenger->People()->activeSelf());
        EXPECT_EQ(busSystem->WinOrLose, stop == 2);
    }
    EXPECT_FALSE(shownEarly) << "a passenger was shown before its stop's turn";
    EXPECT_EQ(stopsLeft, (std::vector<std::size_t>{3, 2, 1, 0}));
    EXPECT_EQ(route->NpcPeople().size(), 3u);
}

TEST_F(BusRouteTest, ARouteWithoutAStopOrAStopWithoutNamesIsABrokenLevel) {
    std::vector<rt::GameObject*> roots = BuildLevel({{{}, 100, 150}});
    EXPECT_THROW(RouteOf(roots, 1)->ShowNpcEntity(), std::out_of_range);
    RouteOf(roots, 1)->TargetList().clear();
    EXPECT_THROW(RouteOf(roots, 1)->ShowNpcEntity(), std::out_of_range);
}

}  // namespace
}  // namespace Game
