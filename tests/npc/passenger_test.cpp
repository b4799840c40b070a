#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "bus/bus_auto_to_target.h"
#include "bus/bus_engine.h"
#include "bus/bus_go_to_end_point.h"
#include "bus/bus_to_target_distance.h"
#include "camera/fire_ray_camera_to_bus.h"
#include "core/events/on_player_reach_finish_line_event_args.h"
#include "core/framework.h"
#include "entity/entity_utility.h"
#include "level/bus_route_finder.h"
#include "npc/npc_peoele_look_at_bus.h"
#include "npc/npc_people_go_to_bus.h"
#include "npc/npc_people_go_to_end_point.h"
#include "npc/npc_people_in_bus.h"
#include "npc/npc_people_say_hellow.h"
#include "npc/passenger_world.h"
#include "platform/framework/event_handler.h"
#include "platform/physics/rigidbody.h"

namespace {

using Game::BusAutoToTarget;
using Game::BusEngine;
using Game::BusGoToEndPoint;
using Game::BusToTargetDistance;
using Game::NpcPeoeleLookAtBus;
using Game::NpcPeopleEntity;
using Game::NpcPeopleGoToBus;
using Game::NpcPeopleGoToEndPoint;
using Game::NpcPeopleInBus;
using Game::NpcPeopleSayHellow;

class PassengerTest : public test::PassengerWorld {
protected:
    // The bus z at which it is `distance` m from the first stop's waiting passenger.
    static float BusZAtDistanceFromWaitingPassenger(float distance) {
        return PickUpZ(0) - std::sqrt(distance * distance - kWaitSide * kWaitSide);
    }

    // Halts the bus at the stop's pick-up and lets the walk in complete.
    void Board(int stop) {
        MoveBusTo(PickUpZ(stop));
        StepSeconds(3.2);
    }
    // Halts the bus at the stop's drop-off and lets the walk off complete.
    void Alight(int stop) {
        MoveBusTo(DropOffZ(stop));
        StepSeconds(3.2);
    }
};

TEST_F(PassengerTest, APassengerWaitsAtItsStopFacingTheBus) {
    StartLevel(1);
    NpcPeopleEntity* passenger = Passenger(0);
    const rt::Vector3 position = passenger->CachedTransform()->position();
    EXPECT_NEAR(position.x, kWaitSide, 1e-4);
    EXPECT_NEAR(position.z, PickUpZ(0), 1e-4);
    EXPECT_TRUE(Has<NpcPeoeleLookAtBus>(passenger));
    EXPECT_TRUE(Has<NpcPeopleSayHellow>(passenger));
    EXPECT_TRUE(passenger->People()->activeSelf());

    MoveBusTo(20);
    // Shown by a load callback, which comes after the entity updates of its frame: the passenger's first
    // update next frame enters it in the physics steps, and the frame after turns it.
    Step(2);
    const rt::Vector3 toBus = glm::normalize(Flat(bus->CachedTransform()->position()) - Flat(position));
    EXPECT_GT(glm::dot(passenger->CachedTransform()->forward(), toBus), 0.999f);
}

// The wave comes the first frame the bus is within 30 m, and only once, however the bus comes and goes.
TEST_F(PassengerTest, ThePassengerWavesOnceWhenTheBusFirstComesWithin30Metres) {
    StartLevel(1);
    NpcPeopleEntity* passenger = Passenger(0);
    rt::Animator* animator = passenger->Animator();
    auto* hello = passenger->GetComponent<NpcPeopleSayHellow>(NpcPeopleSayHellow::UniqueId());
    ASSERT_NE(hello, nullptr);

    MoveBusTo(BusZAtDistanceFromWaitingPassenger(30.2f));
    Step();
    EXPECT_FALSE(hello->IsSayHellow());
    EXPECT_FALSE(animator->IsPlaying("Wave"));

    MoveBusTo(BusZAtDistanceFromWaitingPassenger(29.8f));
    Step();
    EXPECT_TRUE(hello->IsSayHellow());
    EXPECT_TRUE(animator->IsPlaying("Wave"));

    MoveBusTo(0);
    StepSeconds(1);  // the wave clip has ended
    ASSERT_FALSE(animator->IsPlaying("Wave"));
    MoveBusTo(BusZAtDistanceFromWaitingPassenger(20));
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        EXPECT_FALSE(animator->IsPlaying("Wave")) << "frame " << frame;
    }
    EXPECT_TRUE(Has<NpcPeopleSayHellow>(passenger));  // still waiting: the bus has not halted
}

// The walk heads for where the bus was when it started and ends there 3 s later; then the passenger is
// aboard and the bus may drive on to the drop-off.
TEST_F(PassengerTest, HaltingAtThePickUpWalksThePassengerToTheBusPositionOfThatFrame) {
    StartLevel(1);
    NpcPeopleEntity* passenger = Passenger(0);
    rt::Transform* transform = passenger->CachedTransform();
    const rt::Vector3 waitPoint = transform->position();

    MoveBusTo(PickUpZ(0) + 0.6f);  // within 1 m of the pick-up
    Step();
    EXPECT_TRUE(Has<NpcPeopleGoToBus>(passenger));
    EXPECT_FALSE(Has<NpcPeopleSayHellow>(passenger));
    EXPECT_FALSE(Has<NpcPeoeleLookAtBus>(passenger));
    EXPECT_TRUE(passenger->Animator()->IsPlaying("Step"));
    EXPECT_TRUE(bus->Rigidbody()->isKinematic());
    const rt::Vector3 busAtStart = bus->CachedTransform()->position();

    MoveBusTo(PickUpZ(0) + 0.2f);  // the bus shifts a little; the walk's end does not
    StepSeconds(2.9);
    EXPECT_TRUE(Has<NpcPeopleGoToBus>(passenger));
    EXPECT_TRUE(passenger->People()->activeSelf());
    const float covered = glm::distance(transform->position(), waitPoint);
    EXPECT_GT(covered, 0.5f * glm::distance(busAtStart, waitPoint));
    EXPECT_TRUE(bus->Rigidbody()->isKinematic());
    EXPECT_FALSE(Has<BusGoToEndPoint>(bus));

    StepSeconds(0.1);
    Step();
    EXPECT_NEAR(glm::distance(transform->position(), busAtStart), 0, 1e-3);
    EXPECT_FALSE(passenger->People()->activeSelf());
    EXPECT_TRUE(Has<NpcPeopleInBus>(passenger));
    EXPECT_FALSE(Has<NpcPeopleGoToBus>(passenger));
    EXPECT_FALSE(bus->Rigidbody()->isKinematic());
    EXPECT_TRUE(Has<BusEngine>(bus));
    EXPECT_TRUE(Has<BusGoToEndPoint>(bus));
    EXPECT_FALSE(Has<BusToTargetDistance>(bus));
    EXPECT_TRUE(route->Path()->enabled());
}

// BusGoToEndPoint holds the bus at the drop-off for the whole walk; the walk's end releases it towards
// the next stop, whose passenger only then appears.
TEST_F(PassengerTest, TheBusIsHeldWhileThePassengerWalksOffThenDrivesOnToTheNextStop) {
    StartLevel(2);
    NpcPeopleEntity* passenger = Passenger(0);
    Board(0);
    ASSERT_TRUE(Has<NpcPeopleInBus>(passenger));
    EXPECT_EQ(route->NpcPeople().size(), 1u);

    MoveBusTo(DropOffZ(0) - 0.5f);
    Step();
    ASSERT_TRUE(Has<NpcPeopleGoToEndPoint>(passenger));
    EXPECT_FALSE(Has<NpcPeopleInBus>(passenger));
    EXPECT_TRUE(passenger->People()->activeSelf());
    EXPECT_NE(std::find(log->lines.begin(), log->lines.end(), "到站"), log->lines.end());
    const rt::Vector3 busPosition = bus->CachedTransform()->position();

    for (int frame = 0; frame < 175; ++frame) {
        Step();
        ASSERT_TRUE(bus->Rigidbody()->isKinematic()) << "frame " << frame;
        ASSERT_FALSE(Has<BusEngine>(bus)) << "frame " << frame;
        ASSERT_LT(glm::distance(bus->CachedTransform()->position(), busPosition), 1e-3f) << "frame " << frame;
    }
    // Facing its end point while it walks there.
    const rt::Vector3 endPoint(kLeaveSide, 0, DropOffZ(0));
    const rt::Vector3 toEnd = glm::normalize(Flat(endPoint) - Flat(passenger->CachedTransform()->position()));
    EXPECT_GT(glm::dot(passenger->CachedTransform()->forward(), toEnd), 0.999f);
    EXPECT_EQ(route->TargetList().size(), 2u);

    StepSeconds(0.2);
    EXPECT_NEAR(glm::distance(passenger->CachedTransform()->position(), endPoint), 0, 1e-3);
    EXPECT_TRUE(passenger->Animator()->IsPlaying("Wave"));
    EXPECT_FALSE(bus->Rigidbody()->isKinematic());
    EXPECT_TRUE(Has<BusEngine>(bus));
    EXPECT_FALSE(Has<BusGoToEndPoint>(bus));
    EXPECT_TRUE(Has<BusToTargetDistance>(bus));
    EXPECT_TRUE(route->Path()->enabled());
    ASSERT_EQ(route->TargetList().size(), 1u);
    EXPECT_EQ(route->TargetList()[0]->name(), "Stop1");
    EXPECT_FALSE(busSystem->WinOrLose);
    EXPECT_TRUE(Has<Game::FireRayCameraToBus>(camera));

    WaitForPassenger(1);
    NpcPeopleEntity* next = Passenger(1);
    EXPECT_NE(next, passenger);
    EXPECT_NEAR(next->CachedTransform()->position().z, PickUpZ(1), 1e-4);
    EXPECT_TRUE(Has<NpcPeopleSayHellow>(next));
}

struct FinishCase {
    int stage;
    bool winEffect;
};
void PrintTo(const FinishCase& c, std::ostream* os) {
    *os << "stage " << c.stage;
}

class PassengerFinishTest : public PassengerTest, public ::testing::WithParamInterface<FinishCase> {
public:
    void OnFinish(void* sender, rt::GameEventArgs& e) {
        auto& finish = static_cast<Game::OnPlayerReachFinishLineEventArgs&>(e);
        finishes.push_back({sender, finish.PlayerBusEntity(), busSystem->WinOrLose});
    }

protected:
    struct Finish {
        void* sender;
        Game::PlayerBusEntity* bus;
        bool winOrLose;
    };
    std::vector<Finish> finishes;
};

// Serving the last stop wins: the flag is set at once, the finish event arrives one event-manager
// update later, and on a city's last stage the camera celebrates.
TEST_P(PassengerFinishTest, ServingTheLastStopWinsTheLevel) {
    StartLevel(1, GetParam().stage);
    ASSERT_EQ(data->CurrentStage(), GetParam().stage);
    const auto handler = rt::EventHandler::Bind(this, &PassengerFinishTest::OnFinish);
    Game::Framework::EventComponent()->Subscribe(Game::OnPlayerReachFinishLineEventArgs::UniqueId(), handler);
    NpcPeopleEntity* passenger = Passenger(0);
    Board(0);
    MoveBusTo(DropOffZ(0));
    Step();
    auto* alighting = passenger->GetComponent<NpcPeopleGoToEndPoint>(NpcPeopleGoToEndPoint::UniqueId());
    ASSERT_NE(alighting, nullptr);

    // Up to the frame whose tween phase ends the walk.
    for (int i = 0; i < 400 && !route->TargetList().empty(); ++i) Step();
    ASSERT_TRUE(route->TargetList().empty());
    EXPECT_TRUE(busSystem->WinOrLose);
    EXPECT_TRUE(finishes.empty());
    EXPECT_TRUE(Has<BusAutoToTarget>(bus));
    EXPECT_FALSE(Has<BusGoToEndPoint>(bus));
    EXPECT_FALSE(Has<BusToTargetDistance>(bus));
    EXPECT_FALSE(Has<Game::FireRayCameraToBus>(camera));
    EXPECT_EQ(camera->FollowCamera()->Follow(), nullptr);
    EXPECT_EQ(camera->WinEffect()->isPlaying(), GetParam().winEffect);
    EXPECT_EQ(route->NpcPeople().size(), 1u);  // no passenger after the last

    Step();
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0].sender, alighting);
    EXPECT_EQ(finishes[0].bus, bus);
    EXPECT_TRUE(finishes[0].winOrLose);
    Step(30);
    EXPECT_EQ(finishes.size(), 1u);
    Game::Framework::EventComponent()->Unsubscribe(Game::OnPlayerReachFinishLineEventArgs::UniqueId(),
                                                   handler);
}

INSTANTIATE_TEST_SUITE_P(Stages, PassengerFinishTest,
                         ::testing::Values(FinishCase{5, true}, FinishCase{3, false}, FinishCase{1, false}),
                         [](const auto& info) { return "Stage" + std::to_string(info.param.stage); });

// A crash strips the bus of its components, its route finder included: a waiting passenger no longer
// reacts to it and a riding one stays aboard; one walking off when it happens serves no stop.
TEST_F(PassengerTest, AfterACrashPassengersStayAsTheyAre) {
    StartLevel(2);
    NpcPeopleEntity* first = Passenger(0);
    Board(0);
    bus->RemoveAllComponents();
    MoveBusTo(DropOffZ(0));
    StepSeconds(1);
    EXPECT_TRUE(Has<NpcPeopleInBus>(first));
    EXPECT_FALSE(Has<NpcPeopleGoToEndPoint>(first));
    EXPECT_FALSE(first->People()->activeSelf());
    EXPECT_EQ(route->TargetList().size(), 2u);
}

// The walk off remembers the route finder the bus had when it began; once a crash has dropped that
// finder, a finder attached to the bus afterwards (a new one may even take the old one's memory) is
// not taken for it.
class PassengerCrashTest : public PassengerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PassengerCrashTest, ACrashDuringTheWalkOffServesNoStop) {
    const bool newFinder = GetParam();
    StartLevel(1);
    NpcPeopleEntity* passenger = Passenger(0);
    Board(0);
    MoveBusTo(DropOffZ(0));
    Step();
    ASSERT_TRUE(Has<NpcPeopleGoToEndPoint>(passenger));
    StepSeconds(1);
    const auto oldFinder =
        reinterpret_cast<std::uintptr_t>(bus->GetComponent(Game::BusRouteFinder::UniqueId()));
    bus->RemoveAllComponents();
    if (newFinder) {
        // The allocator hands freed memory out again: take the new finder from where the dropped one
        // lived, if a few tries get there.
        std::vector<std::shared_ptr<Game::BusRouteFinder>> spares;
        auto finder = std::make_shared<Game::BusRouteFinder>();
        for (int i = 0; i < 64 && reinterpret_cast<std::uintptr_t>(finder.get()) != oldFinder; ++i) {
            spares.push_back(std::move(finder));
            finder = std::make_shared<Game::BusRouteFinder>();
        }
        bus->AddComponent(std::move(finder));
        ASSERT_TRUE(Has<Game::BusRouteFinder>(bus));
    }
    StepSeconds(2.5);
    EXPECT_EQ(route->TargetList().size(), 1u);
    EXPECT_FALSE(busSystem->WinOrLose);
    EXPECT_FALSE(Has<BusAutoToTarget>(bus));
    EXPECT_TRUE(Has<Game::FireRayCameraToBus>(camera));
}

INSTANTIATE_TEST_SUITE_P(Finder, PassengerCrashTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ThenANewOne" : "Dropped"; });

TEST_F(PassengerTest, HidingAPassengerMidWalkStopsTheWalk) {
    StartLevel(1);
    NpcPeopleEntity* passenger = Passenger(0);
    MoveBusTo(PickUpZ(0));
    Step();
    ASSERT_TRUE(Has<NpcPeopleGoToBus>(passenger));
    Game::EntityUtility::HideEntity(passenger);
    const rt::Vector3 where = passenger->CachedTransform()->position();
    StepSeconds(3.5);
    EXPECT_EQ(passenger->CachedTransform()->position(), where);
    EXPECT_FALSE(Has<BusGoToEndPoint>(bus));  // nobody boarded
    EXPECT_TRUE(bus->Rigidbody()->isKinematic());
}

}  // namespace
