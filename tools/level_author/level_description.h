#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace LevelAuthor {

// One stop: where along the route (m from the spawn) the bus picks up and drops off, on which side the
// passenger stands, and the passenger assets one is picked from.
struct StopDescription {
    float pickup = 0;
    float dropoff = 0;
    float side = 1;  // +1 right of the road, -1 left
    std::vector<std::string> npcNames;
};

// A traffic lane crossing the route at `at` m, square to the road, `length` m long, its cars
// coming from the right (fromRight) or the left. Timings are the spawner's scene values (s).
struct LaneDescription {
    float at = 0;
    float length = 70;
    bool fromRight = true;
    std::string setting;  // asset path under Assets/Game/, e.g. "Entity/AICar/CarSetting_Normal.asset"
    float spawnTime = 0;
    float intervalTime = 0;
};

struct StageDescription {
    int stage = 0;
    unsigned seed = 1;                   // scatters the scenery
    std::vector<rt::Vector2> route;      // control points (x, z) in metres
    std::vector<StopDescription> stops;  // in route order
    std::vector<LaneDescription> lanes;
};

struct CityDescription {
    int city = 0;
    rt::Color groundColor{0.56f, 0.80f, 0.42f, 1};
    std::vector<StageDescription> stages;
};

// Reads a city description. Throws std::runtime_error naming the file (and the stage) on bad JSON,
// a missing member, or stops and lanes that do not fit the route.
CityDescription ReadCityDescription(const std::filesystem::path& file);

}  // namespace LevelAuthor
