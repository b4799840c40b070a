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

// A straight traffic lane crossing the route at `at` m. Its cars come from ahead of the bus, on the
// right (fromRight) or the left, along an arm that leaves the route ahead at `angle` degrees, so the
// follow camera, which looks ahead, sees them coming: `reach` m before the crossing, `beyond` m after it.
// Timings are the spawner's scene values (s).
struct LaneDescription {
    float at = 0;
    float reach = 36;
    float beyond = 18;
    float angle = 35;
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

// The level's sky, ambient light and fog, as the scene's environment object writes them.
struct SkyDescription {
    rt::Color top{0.36f, 0.62f, 0.95f, 1};
    rt::Color horizon{0.80f, 0.90f, 0.98f, 1};
    rt::Color ambientSky{0.55f, 0.62f, 0.72f, 1};
    rt::Color ambientGround{0.35f, 0.32f, 0.28f, 1};
    rt::Color fog{0.80f, 0.90f, 0.98f, 1};
    float fogStart = 60;  // m
    float fogEnd = 220;   // m
    rt::Color sun{1.0f, 0.96f, 0.88f, 1};
    float sunIntensity = 1.1f;
};

// What makes a city recognisable: its colours, and a theme that picks its building shapes and props
// ("suburb", "harbour", "desert", "snow", "downtown").
struct CityLook {
    std::string theme = "suburb";
    rt::Color ground{0.56f, 0.80f, 0.42f, 1};
    rt::Color road{0.36f, 0.38f, 0.43f, 1};
    rt::Color kerb{0.86f, 0.86f, 0.82f, 1};
    std::vector<rt::Color> walls;  // one is picked per building
    std::vector<rt::Color> roofs;
    rt::Color windows{0.82f, 0.93f, 1.0f, 1};
    std::vector<rt::Color> leaves;  // trees and plants
    SkyDescription sky;
};

struct CityDescription {
    int city = 0;
    std::string name;  // as the home screen shows it
    CityLook look;
    std::vector<StageDescription> stages;  // stages 1 to 5, in order
};

// The known themes.
bool IsTheme(const std::string& theme);

// Reads a city description. Throws std::runtime_error naming the file (and the stage) on bad JSON,
// a missing member, a city that is not five stages, or stops and lanes that do not fit the route.
CityDescription ReadCityDescription(const std::filesystem::path& file);
// The same from text; `name` stands for the file in messages.
CityDescription ParseCityDescription(const std::string& text, const std::string& name);

}  // namespace LevelAuthor
