#pragma once

#include "level_description.h"
#include "scene_objects.h"

namespace LevelAuthor {

// Height (m) of the bus root above the road when it rests on its wheels: the spawn point and the stop
// markers are placed there, since the game measures the bus's distance to a stop in 3D.
inline constexpr float kBusRootHeight = 0.77f;

// The whole scene of one stage: scene manager and spawn point, sun, ground, the route with its road and
// path ribbons, the stops with their signs, the traffic lanes and the town.
Json BuildStageScene(const CityDescription& city, const StageDescription& stage);

// The file text: two-space indented objects, arrays of plain values on one line.
std::string FormatSceneText(const Json& scene);

}  // namespace LevelAuthor
