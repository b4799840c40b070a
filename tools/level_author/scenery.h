#pragma once

#include <array>
#include <string>
#include <vector>

#include "city_theme.h"
#include "level_description.h"
#include "platform/engine/math.h"
#include "route_geometry.h"
#include "scene_objects.h"

namespace LevelAuthor {

// Keep-out areas for the scenery: roads, the stop areas and the view of each lane's oncoming arm.
struct KeepOut {
    std::vector<std::pair<rt::Vector3, rt::Vector3>> roadSegments;  // lane roads and the road beyond the route
    std::vector<rt::Vector3> stopAreas;                             // centres of 9 m circles
    // Triangles on the ground between the route ahead of a crossing and the lane's oncoming arm: from
    // behind the bus the camera looks across them at the cars coming, so nothing stands there.
    std::vector<std::array<rt::Vector3, 3>> sightLines;
};

// How far (m) the road and the town run on before the route's start and after its end.
constexpr float kRoadBeyond = 90.0f;

// The town along the route and the road beyond both of its ends: buildings (tag "Building", on the
// building layer, with box colliders so the level camera's overlap finds them), trees and the theme's
// props. Buildings are also returned by path for the scene manager's list. Some buildings stand close
// to the road so the follow camera passes through them and hides them.
struct Scenery {
    Json town;                               // the "Town" root object
    std::vector<std::string> buildingPaths;  // "Town/Building_3", ...
};

Scenery BuildScenery(const RouteGeometry& route, const KeepOut& keepOut, const CityLook& look, unsigned seed);

}  // namespace LevelAuthor
