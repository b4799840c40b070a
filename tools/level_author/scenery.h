#pragma once

#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "route_geometry.h"
#include "scene_objects.h"

namespace LevelAuthor {

// Keep-out areas for the scenery: the route, the traffic lanes and the stop areas.
struct KeepOut {
    std::vector<std::pair<rt::Vector3, rt::Vector3>> laneSegments;  // lane ends on the ground
    std::vector<rt::Vector3> stopAreas;                             // centres of 9 m circles
};

// A small deterministic generator, so a description always gives the same scene on every machine.
class ScatterRandom {
public:
    explicit ScatterRandom(unsigned seed) : state_(seed * 2654435761u + 1u) {}
    float Range(float from, float to);
    int Index(int count);

private:
    unsigned state_;
};

// The town along the route: buildings (tag "Building", on the building layer, with box colliders so the
// level camera's overlap finds them), trees and small props. Buildings are also returned by path for
// the scene manager's list. Some buildings stand close to the road so the follow camera passes through
// them and hides them.
struct Scenery {
    Json town;                               // the "Town" root object
    std::vector<std::string> buildingPaths;  // "Town/Building_3", ...
};

Scenery BuildScenery(const RouteGeometry& route, const KeepOut& keepOut, unsigned seed);

}  // namespace LevelAuthor
