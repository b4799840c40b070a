/*
 * Checks when the level-playing autopilot holds the touch, which drives the bus, and when it lifts
 * to brake for crossing cars. A scenario is the bus's place and speed on the route plus crossings,
 * with cars given by distance and speed. The pilot judges one such snapshot per call and nothing
 * is simulated between calls, so a row can be changed without touching the others. The last test
 * checks the lifting point against the pilot's own stopping distance.
 */
#include "app/level_play/autopilot.h"

#include <gtest/gtest.h>

#include <vector>

namespace Game::App {
namespace {

// A crossing 60 m along the route with one car at the given distance from it, moving at 7 m/s.
RouteCrossing CrossingWithCar(float carDistance, float carSpeed = 7) {
    // A carDistance below 0 puts the car past the crossing, and a carSpeed of 0 leaves it
    // standing.
    return RouteCrossing{60, {CarApproach{carDistance, carSpeed}}};
}

TEST(AutopilotTest, HeldTravelTimeAcceleratesThenCruises) {
    AutopilotTuning tuning;
    tuning.acceleration = 4;
    tuning.cruiseSpeed = 8;
    const Autopilot pilot(tuning);
    EXPECT_FLOAT_EQ(pilot.HeldTravelTime(0, 8), 2.0f);       // 1/2 a t^2 = 8
    EXPECT_FLOAT_EQ(pilot.HeldTravelTime(0, 8 + 16), 4.0f);  // 2 s ramp, then 16 m at 8 m/s
    EXPECT_FLOAT_EQ(pilot.HeldTravelTime(8, 24), 3.0f);      // already cruising
    // A target already behind the bus gives 0, not a negative time.
    EXPECT_FLOAT_EQ(pilot.HeldTravelTime(5, -3), 0.0f);
}

TEST(AutopilotTest, DecidesByTheCarsTimingAndTheBusesReach) {
    const Autopilot pilot;
    struct Case {
        const char* name;
        BusOnRoute bus;
        std::vector<RouteCrossing> crossings;
        bool touch;
    };
    // The bus is given as metres along the route, then m/s. At {44, 9} it has 16 m to go, about
    // 1.8 s, and a car 12 m out at 7 m/s arrives in about 1.7 s, so they would meet. A car 60 m
    // out needs 8.6 s, long after the bus is through.
    const std::vector<Case> cases = {
        {"an empty road: drive", {10, 9}, {RouteCrossing{60, {}}}, true},
        {"a car meeting the bus, far off: keep closing in", {0, 9}, {CrossingWithCar(40)}, true},
        {"a car meeting the bus, within braking reach: lift", {44, 9}, {CrossingWithCar(12)}, false},
        {"a car long past the crossing: drive", {47, 9}, {CrossingWithCar(-10)}, true},
        {"a car far up its lane: cross before it", {47, 9}, {CrossingWithCar(60)}, true},
        {"standing at the line, a car about to pass: wait", {51, 0}, {CrossingWithCar(8)}, false},
        {"standing at the line, the car gone: go", {51, 0}, {CrossingWithCar(-8)}, true},
        {"the bus's front in the band: drive through", {53, 6}, {CrossingWithCar(5)}, true},
        {"too close to stop short of the band: drive on", {48, 9}, {CrossingWithCar(10)}, true},
        {"a car standing in the band blocks the crossing", {44, 9}, {CrossingWithCar(1, 0)}, false},
        {"a crossing behind the bus is ignored", {80, 9}, {CrossingWithCar(3)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pilot.WantsTouch(c.bus, c.crossings), c.touch);
    }
}

// The autopilot lifts where the bus can still stop: the stopping distance at its speed plus the reserve
// fits before the lane's band.
TEST(AutopilotTest, LiftsWhereTheBusCanStillStopShortOfTheBand) {
    const Autopilot pilot;
    const AutopilotTuning& t = pilot.tuning();
    const float band = 60 - (t.busHalfLength + t.carHalfWidth + t.clearance);
    const float speed = 9;
    const RouteCrossing crossing = CrossingWithCar(15);
    float liftAt = -1;
    // Only the bus's position changes here; the car stays 15 m out, so the first refusal depends
    // on braking reach alone.
    for (float s = 20; s < band; s += 0.1f) {
        std::vector<RouteCrossing> crossings{crossing};
        if (!pilot.WantsTouch(BusOnRoute{s, speed}, crossings)) {
            liftAt = s;
            break;
        }
    }
    ASSERT_GE(liftAt, 0) << "never lifted";
    // The 0.1 m allowance is one scan step, since the lift may be noticed that much late. The
    // check after it stops the pilot from lifting needlessly early.
    EXPECT_GE(band - liftAt, pilot.StoppingDistance(speed) + t.brakeReserve - 0.1f);
    EXPECT_LE(band - liftAt, pilot.StoppingDistance(speed) + t.brakeReserve + 1.0f);
}

}  // namespace
}  // namespace Game::App
