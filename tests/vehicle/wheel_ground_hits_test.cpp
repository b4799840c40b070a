/*
 * Feeds hand-built ray hits to AverageWheelGroundHits and checks the single contact that comes
 * back. Each accepted hit weighs 1 - distance / diameter, with a floor of 0.1, and the weighted
 * mean gives the point and, once normalised, the normal. Hits at or below distance 0 are left out,
 * as are those facing down in the near half.
 */
#include "vehicle/wheel_ground_hits.h"

#include <gtest/gtest.h>

#include <vector>

namespace Game {
namespace {

constexpr float kRadius = 0.5f;  // m; diameter 1
const rt::Vector3 kUp{0, 1, 0};

rt::RaycastHit Hit(float distance, rt::Vector3 point, rt::Vector3 normal) {
    rt::RaycastHit hit;
    hit.distance = distance;
    hit.point = point;
    hit.normal = normal;
    return hit;
}

TEST(WheelGroundHitsTest, AveragesAcceptedHitsByNearness) {
    struct Case {
        const char* name;
        std::vector<rt::RaycastHit> hits;
        bool valid;
        rt::Vector3 point, normal;
    };
    // Opposite to the up vector passed in. The cases at 0.49 and 0.5 pin the limit: a downward
    // normal is dropped only while the distance is below the radius, and a hit exactly at the
    // radius counts.
    const rt::Vector3 down{0, -1, 0};
    const Case cases[] = {
        {"no hits", {rt::RaycastHit{}, rt::RaycastHit{}}, false, {0, 0, 0}, {0, 0, 0}},
        {"a hit at distance 0 is ignored", {Hit(0, {1, 2, 3}, kUp)}, false, {0, 0, 0}, {0, 0, 0}},
        {"a negative distance is ignored", {Hit(-0.2f, {1, 2, 3}, kUp)}, false, {0, 0, 0}, {0, 0, 0}},
        {"one hit is the ground", {Hit(0.25f, {1, 2, 3}, kUp)}, true, {1, 2, 3}, kUp},
        {"facing down in the near half is ignored",
         {Hit(0.49f, {1, 2, 3}, down)},
         false,
         {0, 0, 0},
         {0, 0, 0}},
        {"facing down at a radius counts", {Hit(0.5f, {1, 2, 3}, down)}, true, {1, 2, 3}, down},
        {"sideways in the near half counts", {Hit(0.1f, {1, 2, 3}, {1, 0, 0})}, true, {1, 2, 3}, {1, 0, 0}},
        // Weights 0.5 and 0.1 (a hit at the full diameter is raised to the floor).
        {"a far hit keeps the 0.1 floor",
         {Hit(0.5f, {0, 0, 0}, kUp), Hit(1.0f, {0.6f, 0, 0}, {1, 0, 0})},
         true,
         {0.1f, 0, 0},
         glm::normalize(rt::Vector3{0.1f, 0.5f, 0})},
        // Weights 0.75 and 0.25: three quarters of the way to the nearer hit.
        {"nearer hits weigh more",
         {Hit(0.25f, {0, 0, 0}, kUp), Hit(0.75f, {0, 0, 1}, kUp), rt::RaycastHit{}},
         true,
         {0, 0, 0.25f},
         kUp},
        {"rejected hits do not dilute the mean",
         {Hit(0.25f, {2, 0, 0}, kUp), Hit(0.2f, {9, 9, 9}, down), Hit(0, {9, 9, 9}, kUp)},
         true,
         {2, 0, 0},
         kUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WheelGroundContact contact = AverageWheelGroundHits(c.hits, kUp, kRadius);
        EXPECT_EQ(contact.valid, c.valid);
        // Runs for invalid contacts too, so a result without ground must also carry a zero point
        // and normal. The tolerance absorbs rounding in the weights and the normalisation.
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(contact.point[axis], c.point[axis], 1e-5f);
            EXPECT_NEAR(contact.normal[axis], c.normal[axis], 1e-5f);
        }
    }
}

}  // namespace
}  // namespace Game
