/*
 * Assembles one stage as a JSON scene and turns it into text. BuildStageScene places the stops,
 * lanes and end roads from distances along the RouteGeometry, and each of them records in a shared
 * KeepOut the ground it needs; only then does BuildScenery fill what is left. Components refer to
 * objects by path strings such as "Stops/Stop_1/Sign_1", so an object's name and its place in the
 * tree must agree with the paths written elsewhere. FormatSceneText then writes the finished tree
 * with a recursive formatter that keeps flat lists on one line.
 */
#include "stage_scene.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_layers.h"
#include "route_geometry.h"
#include "scenery.h"

namespace LevelAuthor {
namespace {

constexpr float kRoadWidth = 7.0f;       // m
constexpr float kLaneRoadWidth = 6.0f;   // m
constexpr float kPathWidth = 1.4f;       // m, the route path drawn on the road
constexpr float kPavementOffset = 4.3f;  // m from the road centre to where passengers wait
constexpr rt::Color kPickupColor{0.20f, 0.50f, 0.95f, 1};
constexpr rt::Color kDropoffColor{1.0f, 0.55f, 0.15f, 1};
constexpr rt::Color kPath{0.25f, 0.85f, 1.0f, 1};
constexpr rt::Color kWhite{0.97f, 0.97f, 0.97f, 1};

// The ribbon holds no points, only the path of the object whose Spline it follows. `offset` stacks
// the flat surfaces so that they do not share a height: kerb 0.01, route road 0.02, lane road
// 0.03, with the painted stop lines at 0.04, the zebra at 0.045 and the path at 0.05.
Json Ribbon(const std::string& name, const std::string& splinePath, float width, float offset,
            const rt::Color& color, bool unlit = false) {
    Json ribbon = Object(name, rt::Vector3(0, 0, 0));
    AddComponent(ribbon, "SplineMesh",
                 Json{{"spline", splinePath}, {"width", width}, {"offset", offset}, {"uvTileLength", 4}});
    Json& renderer = AddComponent(ribbon, "MeshRenderer",
                                  Json{{"shape", "spline"}, {"color", Col(color)}, {"castShadows", false}});
    if (unlit) renderer["unlit"] = true;
    return ribbon;
}

// Callers pass type 0 for the route, whose curve RouteGeometry builds as Catmull-Rom, and 1 for
// straight two-point lines. The sample rate is shared with RouteGeometry so that distances
// measured here hold in the scene.
Json SplineFields(const std::vector<rt::Vector3>& points, int type) {
    Json list = Json::array();
    for (const rt::Vector3& p : points) list.push_back(Json{{"position", Vec(p)}});
    return Json{{"points", list}, {"type", type}, {"sampleRate", RouteGeometry::kSampleRate}};
}

// A stop sign that pops up when the bus starts driving itself in ("Show").
Json Sign(const std::string& name, const rt::Vector3& position, float yaw, const rt::Color& board) {
    Json sign = Object(name, position, yaw);
    AddComponent(
        sign, "Animator",
        Json{{"clips", Json::array({Json{
                           {"name", "Show"}, {"kind", "pop"}, {"parameter", "Show"}, {"duration", 0.5}}})}});
    AddChild(sign, ShapeObject("Pole", "cylinder", rt::Vector3(0, 1.3f, 0), rt::Vector3(0.14f, 2.6f, 0.14f),
                               rt::Color{0.75f, 0.77f, 0.8f, 1}));
    AddChild(sign,
             ShapeObject("Board", "box", rt::Vector3(0, 2.75f, 0), rt::Vector3(1.2f, 0.9f, 0.1f), board));
    AddChild(sign, ShapeObject("Icon", "box", rt::Vector3(0, 2.75f, -0.06f), rt::Vector3(0.7f, 0.4f, 0.04f),
                               kWhite));
    return sign;
}

Json Shelter(const std::string& name, const rt::Vector3& position, float yaw) {
    Json shelter = Object(name, position, yaw);
    const rt::Color frame{0.30f, 0.55f, 0.90f, 1};
    AddChild(shelter,
             ShapeObject("Roof", "box", rt::Vector3(0, 2.6f, 0), rt::Vector3(3.6f, 0.15f, 1.6f), frame));
    AddChild(shelter, ShapeObject("Back", "box", rt::Vector3(0, 1.35f, 0.7f), rt::Vector3(3.4f, 2.3f, 0.08f),
                                  rt::Color{0.75f, 0.90f, 1.0f, 1}));
    AddChild(shelter, ShapeObject("Bench", "box", rt::Vector3(0, 0.45f, 0.35f),
                                  rt::Vector3(2.6f, 0.12f, 0.5f), rt::Color{0.95f, 0.62f, 0.30f, 1}));
    return shelter;
}

// A painted box on the road around the point where the bus halts, in the colour of the stop's sign.
Json Bay(const std::string& name, const RoadFrame& at, const rt::Color& color) {
    Json bay = Object(name, at.position + rt::Vector3(0, 0.05f, 0), YawDegrees(at.forward));
    constexpr float kLength = 11.5f, kWidth = 3.6f, kLine = 0.3f;
    // Each pass adds one long line and one end line: side = 1 gives the right one at x = 1.8 and
    // the front one at z = 5.75. Local z runs along the road because the bay takes the road's yaw.
    for (float side : {-1.0f, 1.0f}) {
        AddChild(bay, ShapeObject(side > 0 ? "Right" : "Left", "box", rt::Vector3(side * kWidth / 2, 0, 0),
                                  rt::Vector3(kLine, 0.02f, kLength), color));
        AddChild(bay, ShapeObject(side > 0 ? "Front" : "Back", "box", rt::Vector3(0, 0, side * kLength / 2),
                                  rt::Vector3(kWidth, 0.02f, kLine), color));
    }
    return bay;
}

Json StopObject(const std::string& name, const RouteGeometry& route, const StopDescription& stop,
                KeepOut& keepOut) {
    // BuildStageScene hangs this object under "Stops" by the same name; the paths below break if
    // either changes.
    const std::string path = "Stops/" + name;
    const RoadFrame pick = route.At(stop.pickup), drop = route.At(stop.dropoff);
    // Bus targets are raised to the bus root's height, as the spawn point is, while the passenger
    // points stay on the ground.
    const rt::Vector3 lift(0, kBusRootHeight, 0);
    Json object = Object(name, rt::Vector3(0, 0, 0));
    // Each path must end in the name of a child added below. The spelling BusEndStopPoine occurs
    // in the path and in the child's name, so those two have to change together.
    AddComponent(object, "BusTarget",
                 Json{{"BusStopTarget", path + "/BusStopTarget"},
                      {"NpcIdlePoint", path + "/NpcIdlePoint"},
                      {"BusEndStopPoine", path + "/BusEndStopPoine"},
                      {"NpcEndIdlePoint", path + "/NpcEndIdlePoint"},
                      {"NpcName", stop.npcNames},
                      {"Sign_1_Animator", path + "/Sign_1"},
                      {"Sign_2_Animator", path + "/Sign_2"}});
    AddChild(object, Object("BusStopTarget", pick.position + lift, YawDegrees(pick.forward)));
    AddChild(object, Object("NpcIdlePoint", pick.position + pick.right * (stop.side * kPavementOffset)));
    AddChild(object, Object("BusEndStopPoine", drop.position + lift, YawDegrees(drop.forward)));
    AddChild(object, Object("NpcEndIdlePoint",
                            drop.position + drop.right * (stop.side * 8.0f) + drop.forward * 2.0f));
    // Points from the stop's side back to the road: on the right (side = 1) it is the yaw of
    // -right, on the left that of +right.
    const float facePick = YawDegrees(pick.right * -stop.side),
                faceDrop = YawDegrees(drop.right * -stop.side);
    AddChild(object, Sign("Sign_1", pick.position + pick.right * (stop.side * 4.0f) + pick.forward * 2.5f,
                          facePick, kPickupColor));
    AddChild(object, Sign("Sign_2", drop.position + drop.right * (stop.side * 4.0f) + drop.forward * 2.5f,
                          faceDrop, kDropoffColor));
    AddChild(object, Bay("PickupBay", pick, kPickupColor));
    AddChild(object, Bay("DropoffBay", drop, kDropoffColor));
    // The half turn puts the shelter's local +z, where its back wall stands, away from the road,
    // so the open side faces it.
    AddChild(object, Shelter("Shelter", pick.position + pick.right * (stop.side * 6.2f), facePick + 180));
    // Centres of the circles IsClear tests, set 5 and 6 m out so that they cover the pavement with
    // its sign and shelter. They must be in place before BuildScenery runs.
    keepOut.stopAreas.push_back(pick.position + pick.right * (stop.side * 5.0f));
    keepOut.stopAreas.push_back(drop.position + drop.right * (stop.side * 6.0f));
    return object;
}

// A triangular warning sign on the route's right, `before` m ahead of a crossing.
Json WarningSign(const std::string& name, const RoadFrame& at) {
    // 4.6 m puts the pole just outside the kerb ribbon, whose edge is 4.1 m from the centre.
    Json sign = Object(name, at.position + at.right * 4.6f, YawDegrees(-at.forward));
    AddChild(sign, ShapeObject("Pole", "cylinder", rt::Vector3(0, 1.2f, 0), rt::Vector3(0.12f, 2.4f, 0.12f),
                               rt::Color{0.75f, 0.77f, 0.8f, 1}));
    // A red-rimmed diamond: two boxes turned 45 degrees about the sign's face normal.
    AddChild(sign, Rotated(ShapeObject("Rim", "box", rt::Vector3(0, 2.9f, 0), rt::Vector3(1.3f, 1.3f, 0.08f),
                                       rt::Color{0.9f, 0.15f, 0.12f, 1}),
                           rt::Vector3(0, 0, 45)));
    AddChild(sign, Rotated(ShapeObject("Face", "box", rt::Vector3(0, 2.9f, -0.05f), rt::Vector3(0.95f, 0.95f, 0.04f),
                                       rt::Color{1.0f, 0.85f, 0.15f, 1}),
                           rt::Vector3(0, 0, 45)));
    AddChild(sign, ShapeObject("Car", "box", rt::Vector3(0, 2.9f, -0.08f), rt::Vector3(0.5f, 0.25f, 0.03f),
                               rt::Color{0.1f, 0.1f, 0.12f, 1}));
    return sign;
}

Json LaneObject(const std::string& name, const RouteGeometry& route, const LaneDescription& lane,
                const CityLook& look, KeepOut& keepOut) {
    // This object carries the lane's Spline itself, so its own path serves both the traffic
    // component and the road ribbon.
    const std::string path = "Traffic/" + name;
    const RoadFrame crossing = route.At(lane.at);
    const LaneSegment segment = LaneAcross(route, lane.at, lane.angle, lane.fromRight, lane.reach, lane.beyond);
    keepOut.roadSegments.emplace_back(segment.start, segment.end);
    // The ground between the route ahead and the oncoming arm stays open to the camera's view.
    const float reach = glm::length(segment.start - segment.crossing);
    // The corners are 10 m before the crossing, the far end of the oncoming arm, and the route 1.2
    // times the arm's length further on. A lane at 100 m with a 36 m reach uses the route point at
    // 143.2 m. AtExtended matters near the route's end, where At would stop short and narrow the
    // triangle.
    keepOut.sightLines.push_back({segment.crossing - crossing.forward * 10.0f, segment.start,
                                  route.AtExtended(lane.at + reach * 1.2).position});

    Json object = Object(name, rt::Vector3(0, 0, 0));
    AddComponent(object, "Spline", SplineFields({segment.start, segment.end}, 1));
    AddComponent(object, "CarElement",
                 Json{{"npcCarSettingPath", lane.setting},
                      {"splineComputer", path},
                      {"spawnTime", lane.spawnTime},
                      {"intervalTime", lane.intervalTime}});
    AddChild(object, Ribbon("Road", path, kLaneRoadWidth, 0.03f, look.road));
    // Stop lines across the route on both sides of the lane's road, wider apart the flatter it crosses.
    const float across = (kLaneRoadWidth / 2) / std::sin(glm::radians(lane.angle)) + 0.8f;
    for (float side : {-1.0f, 1.0f}) {
        // A frame is taken at each line's own position, so on a bend both lie square to the road.
        const RoadFrame at = route.At(lane.at + side * across);
        AddChild(object, ShapeObject(fmt::format("StopLine_{0}", side > 0 ? "After" : "Before"), "box",
                                     at.position + rt::Vector3(0, 0.04f, 0),
                                     rt::Vector3(kRoadWidth, 0.02f, 0.35f), kWhite, YawDegrees(at.forward)));
    }
    // Zebra stripes on the lane where its cars come onto the route road.
    const rt::Vector3 along = glm::normalize(segment.end - segment.start);
    const rt::Vector3 sideways(along.z, 0, -along.x);
    // The same widening, now for the route's road measured along the lane: 3.5 + 1.8 = 5.3 m at 90
    // degrees, about 7.9 m at 35. Subtracting it from the crossing below lands on the oncoming
    // side.
    const float entry = (kRoadWidth / 2) / std::sin(glm::radians(lane.angle)) + 1.8f;
    // Seven stripes 0.8 m apart and 0.4 m wide reach 2.6 m to each side, inside the lane road's 3
    // m.
    for (int i = -3; i <= 3; ++i) {
        const rt::Vector3 p = crossing.position - along * entry + sideways * (static_cast<float>(i) * 0.8f);
        AddChild(object, ShapeObject(fmt::format("Zebra_{0}", i + 3), "box", p + rt::Vector3(0, 0.045f, 0),
                                     rt::Vector3(0.4f, 0.02f, 2.4f), kWhite, YawDegrees(along)));
    }
    // The sign stands 14 m ahead of the near stop line: a square crossing at 100 m gets it at 82.2
    // m. At clamps, so a very early lane has it at the route's start.
    AddChild(object, WarningSign("WarningSign", route.At(lane.at - across - 14.0f)));
    return object;
}

// The road the level continues on before its start and after its end, straight on along the route's end
// directions: a lane-like spline with the route's road and kerb, but no path and no traffic.
Json RoadBeyond(const std::string& name, const std::string& path, const rt::Vector3& from, const rt::Vector3& to, const CityLook& look,
                KeepOut& keepOut) {
    // IsClear tests these segments like the lanes', which keeps the town off the road where the
    // route's own curve has ended.
    keepOut.roadSegments.emplace_back(from, to);
    Json road = Object(name, rt::Vector3(0, 0, 0));
    AddComponent(road, "Spline", SplineFields({from, to}, 1));
    // `path` must be where the caller hangs this object, since both ribbons follow the spline set
    // above. The kerb is 1.2 m wider than the road, so 0.6 m shows on each side.
    AddChild(road, Ribbon("Kerb", path, kRoadWidth + 1.2f, 0.01f, look.kerb));
    AddChild(road, Ribbon("Road", path, kRoadWidth, 0.02f, look.road));
    return road;
}

}  // namespace

// The order of steps matters: stops, lanes and end roads fill `keepOut`, BuildScenery reads it,
// and SceneManager needs the building paths that come back. `stage` is expected to have passed
// CheckStage, as ParseJson ensures; its distances are not checked again.
Json BuildStageScene(const CityDescription& city, const StageDescription& stage) {
    const RouteGeometry route(stage.route);
    KeepOut keepOut;
    Json objects = Json::array();

    // Route: the centre line the bus follows, its road and the path drawn ahead of the bus.
    std::vector<rt::Vector3> routePoints;
    for (const rt::Vector2& p : stage.route) routePoints.emplace_back(p.x, 0, p.y);
    Json routeObject = Object("Route", rt::Vector3(0, 0, 0));
    AddComponent(routeObject, "Spline", SplineFields(routePoints, 0));

    Json stops = Object("Stops", rt::Vector3(0, 0, 0));
    Json targets = Json::array();
    for (size_t i = 0; i < stage.stops.size(); ++i) {
        // Names count from 1, and `targets` receives them in the description's order, which
        // CheckStage requires to be route order.
        const std::string name = fmt::format("Stop_{0}", i + 1);
        AddChild(stops, StopObject(name, route, stage.stops[i], keepOut));
        targets.push_back("Stops/" + name);
    }
    Json traffic = Object("Traffic", rt::Vector3(0, 0, 0));
    Json lanes = Json::array();
    for (size_t i = 0; i < stage.lanes.size(); ++i) {
        const std::string name = fmt::format("Lane_{0}", i + 1);
        AddChild(traffic, LaneObject(name, route, stage.lanes[i], city.look, keepOut));
        lanes.push_back("Traffic/" + name);
    }
    // Added after both loops because it takes the finished path lists; a stage without lanes gets
    // an empty npcCarInThisRoute.
    AddComponent(routeObject, "BusRoute",
                 Json{{"splineComputer", "Route"},
                      {"pathGenerator", "Route/Path"},
                      {"targetList", targets},
                      {"npcCarInThisRoute", lanes},
                      {"path", "Route/Path"}});
    AddChild(routeObject, Ribbon("Kerb", "Route", kRoadWidth + 1.2f, 0.01f, city.look.kerb));
    AddChild(routeObject, Ribbon("Road", "Route", kRoadWidth, 0.02f, city.look.road));
    // These frames carry the route's end directions, so the straight roads join without a kink.
    // Both run in the driving direction: the first ends where the route starts, the second starts
    // where the route ends.
    const RoadFrame first = route.At(0), last = route.At(route.length());
    Json roads = Object("RoadsBeyond", rt::Vector3(0, 0, 0));
    AddChild(roads, RoadBeyond("Before", "RoadsBeyond/Before", first.position - first.forward * kRoadBeyond, first.position,
                               city.look, keepOut));
    AddChild(roads, RoadBeyond("After", "RoadsBeyond/After", last.position, last.position + last.forward * kRoadBeyond,
                               city.look, keepOut));
    AddChild(routeObject, Ribbon("Path", "Route", kPathWidth, 0.05f, kPath, true));

    Scenery scenery = BuildScenery(route, keepOut, city.look, stage.seed);

    // Scene manager and spawn point.
    const RoadFrame start = route.At(0);
    Json level = Object("Level", rt::Vector3(0, 0, 0));
    AddComponent(level, "SceneManager",
                 Json{{"spawnPoint", "Level/Spawn"},
                      {"busRoutes", Json::array({"Route"})},
                      {"sceneElements", lanes},
                      {"buildings", scenery.buildingPaths}});
    AddChild(level,
             Object("Spawn", start.position + rt::Vector3(0, kBusRootHeight, 0), YawDegrees(start.forward)));
    // push_back copies the object, so it must be complete by now; later changes to `level` would
    // not reach the scene.
    objects.push_back(level);

    Json sun = Object("Sun", rt::Vector3(0, 30, 0));
    sun["transform"]["rotation"] = Vec(rt::Vector3(52, -35, 0));
    const SkyDescription& sky = city.look.sky;
    AddComponent(sun, "Light", Json{{"color", Col(sky.sun)}, {"intensity", sky.sunIntensity}, {"shadows", "soft"}});
    objects.push_back(sun);
    Json environment = Object("Environment", rt::Vector3(0, 0, 0));
    AddComponent(environment, "LevelEnvironment",
                 Json{{"skyTop", Col(sky.top)},
                      {"skyHorizon", Col(sky.horizon)},
                      {"ambientSky", Col(sky.ambientSky)},
                      {"ambientGround", Col(sky.ambientGround)},
                      {"fog", true},
                      {"fogColor", Col(sky.fog)},
                      {"fogStart", sky.fogStart},
                      {"fogEnd", sky.fogEnd}});
    objects.push_back(environment);

    // Ground: one box collider (the wheel rays' only target) under a flat plane, centred on the route.
    rt::Vector3 lo(1e9f), hi(-1e9f);
    for (const rt::Vector3& p : routePoints) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const rt::Vector3 centre = (lo + hi) * 0.5f;
    // A square on the longer side plus 90 m of road at each end and 30 m to spare: a route 200 m
    // by 80 m gets 200 + 180 + 60 = 440 m.
    const float extent = std::max(hi.x - lo.x, hi.z - lo.z) + 2 * kRoadBeyond + 60.0f;
    Json ground = Object("Ground", rt::Vector3(centre.x, 0, centre.z));
    ground["layer"] = rt::Layers::Ground;
    // The box is 1 m thick with its centre 0.5 m down, so its top is at y = 0, level with the
    // plane.
    AddComponent(
        ground, "BoxCollider",
        Json{{"size", Vec(rt::Vector3(extent, 1, extent))}, {"center", Vec(rt::Vector3(0, -0.5f, 0))}});
    AddShape(ground, "plane", rt::Vector3(extent, 0, extent), city.look.ground, false);
    objects.push_back(ground);

    objects.push_back(routeObject);
    objects.push_back(stops);
    objects.push_back(traffic);
    objects.push_back(roads);
    objects.push_back(scenery.town);
    return Json{{"objects", objects}};
}

namespace {

// True for an empty array as well, which is then written as [].
bool IsFlat(const Json& array) {
    return std::all_of(array.begin(), array.end(), [](const Json& j) { return j.is_primitive(); });
}

// Empty component and child lists are left out of the files.
bool IsEmptyList(const std::string& key, const Json& value) {
    // Other empty lists, such as sceneElements in a stage without lanes, are still written.
    return (key == "components" || key == "children") && value.is_array() && value.empty();
}

// Ends a block with its bracket on a line of its own at `indent`. Appended piece by piece: GCC 12
// at -O3 warns falsely (-Wrestrict) about "\n" + std::string(...).
void CloseBlock(int indent, char bracket, std::string& out) {
    out += '\n';
    out.append(static_cast<size_t>(indent), ' ');
    out += bracket;
}

// Writes a value from the current position: the caller has already put out the leading spaces, and
// `indent` is the column for the closing bracket. Objects, and arrays holding objects or arrays,
// recurse two columns deeper, while scalars and flat lists such as positions take one line.
void Format(const Json& j, int indent, std::string& out) {
    const std::string pad(static_cast<size_t>(indent + 2), ' ');
    if (j.is_object()) {
        out += "{\n";
        // Tracks the first member written, not the first visited: a skipped empty list must leave
        // no stray comma.
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (IsEmptyList(it.key(), it.value())) continue;
            if (!first) out += ",\n";
            first = false;
            out += pad + Json(it.key()).dump() + ": ";
            Format(it.value(), indent + 2, out);
        }
        CloseBlock(indent, '}', out);
    } else if (j.is_array() && !IsFlat(j)) {
        out += "[\n";
        for (size_t i = 0; i < j.size(); ++i) {
            if (i > 0) out += ",\n";
            out += pad;
            Format(j[i], indent + 2, out);
        }
        CloseBlock(indent, ']', out);
    } else {
        std::string flat = j.dump();
        if (j.is_array()) {  // "[1,2,3]" -> "[1, 2, 3]"
            std::string spaced;
            for (char c : flat) spaced += c == ',' ? std::string(", ") : std::string(1, c);
            flat = spaced;
        }
        out += flat;
    }
}

}  // namespace

std::string FormatSceneText(const Json& scene) {
    std::string out;
    Format(scene, 0, out);
    out += "\n";
    return out;
}

}  // namespace LevelAuthor
