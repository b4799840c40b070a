#include "stage_scene.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/physics/physics_layers.h"
#include "route_geometry.h"
#include "scenery.h"

namespace LevelAuthor {
namespace {

constexpr float kRoadWidth = 7.0f;       // m
constexpr float kLaneRoadWidth = 6.0f;   // m
constexpr float kPathWidth = 1.4f;       // m, the route path drawn on the road
constexpr float kPavementOffset = 4.3f;  // m from the road centre to where passengers wait
constexpr rt::Color kAsphalt{0.36f, 0.38f, 0.43f, 1};
constexpr rt::Color kKerb{0.86f, 0.86f, 0.82f, 1};
constexpr rt::Color kPath{0.25f, 0.85f, 1.0f, 1};
constexpr rt::Color kWhite{0.97f, 0.97f, 0.97f, 1};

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

Json StopObject(const std::string& name, const RouteGeometry& route, const StopDescription& stop,
                KeepOut& keepOut) {
    const std::string path = "Stops/" + name;
    const RoadFrame pick = route.At(stop.pickup), drop = route.At(stop.dropoff);
    const rt::Vector3 lift(0, kBusRootHeight, 0);
    Json object = Object(name, rt::Vector3(0, 0, 0));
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
    const float facePick = YawDegrees(pick.right * -stop.side),
                faceDrop = YawDegrees(drop.right * -stop.side);
    AddChild(object, Sign("Sign_1", pick.position + pick.right * (stop.side * 4.0f) + pick.forward * 2.5f,
                          facePick, rt::Color{0.20f, 0.50f, 0.95f, 1}));
    AddChild(object, Sign("Sign_2", drop.position + drop.right * (stop.side * 4.0f) + drop.forward * 2.5f,
                          faceDrop, rt::Color{1.0f, 0.55f, 0.15f, 1}));
    AddChild(object, Shelter("Shelter", pick.position + pick.right * (stop.side * 6.2f), facePick + 180));
    keepOut.stopAreas.push_back(pick.position + pick.right * (stop.side * 5.0f));
    keepOut.stopAreas.push_back(drop.position + drop.right * (stop.side * 6.0f));
    return object;
}

Json LaneObject(const std::string& name, const RouteGeometry& route, const LaneDescription& lane,
                KeepOut& keepOut) {
    const std::string path = "Traffic/" + name;
    const RoadFrame crossing = route.At(lane.at);
    const rt::Vector3 toStart = crossing.right * ((lane.fromRight ? 1.0f : -1.0f) * lane.length / 2);
    const rt::Vector3 start = crossing.position + toStart, end = crossing.position - toStart;
    keepOut.laneSegments.emplace_back(start, end);

    Json object = Object(name, rt::Vector3(0, 0, 0));
    AddComponent(object, "Spline", SplineFields({start, end}, 1));
    AddComponent(object, "CarElement",
                 Json{{"npcCarSettingPath", lane.setting},
                      {"splineComputer", path},
                      {"spawnTime", lane.spawnTime},
                      {"intervalTime", lane.intervalTime}});
    AddChild(object, Ribbon("Road", path, kLaneRoadWidth, 0.03f, kAsphalt));
    // Stop lines across the route on both sides of the lane, and zebra stripes on the lane itself.
    for (float side : {-1.0f, 1.0f}) {
        const RoadFrame at = route.At(lane.at + side * (kLaneRoadWidth / 2 + 0.6f));
        AddChild(object, ShapeObject(fmt::format("StopLine_{0}", side > 0 ? "After" : "Before"), "box",
                                     at.position + rt::Vector3(0, 0.04f, 0),
                                     rt::Vector3(kRoadWidth, 0.02f, 0.35f), kWhite, YawDegrees(at.forward)));
    }
    // Zebra stripes on the lane where it enters the route road, on the side its cars come from.
    const rt::Vector3 along = -glm::normalize(toStart);
    for (int i = -3; i <= 3; ++i) {
        const rt::Vector3 p = crossing.position - along * (kRoadWidth / 2 + 1.8f) +
                              crossing.forward * (static_cast<float>(i) * 0.8f);
        AddChild(object, ShapeObject(fmt::format("Zebra_{0}", i + 3), "box", p + rt::Vector3(0, 0.045f, 0),
                                     rt::Vector3(0.4f, 0.02f, 2.4f), kWhite, YawDegrees(along)));
    }
    return object;
}

}  // namespace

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
        const std::string name = fmt::format("Stop_{0}", i + 1);
        AddChild(stops, StopObject(name, route, stage.stops[i], keepOut));
        targets.push_back("Stops/" + name);
    }
    Json traffic = Object("Traffic", rt::Vector3(0, 0, 0));
    Json lanes = Json::array();
    for (size_t i = 0; i < stage.lanes.size(); ++i) {
        const std::string name = fmt::format("Lane_{0}", i + 1);
        AddChild(traffic, LaneObject(name, route, stage.lanes[i], keepOut));
        lanes.push_back("Traffic/" + name);
    }
    AddComponent(routeObject, "BusRoute",
                 Json{{"splineComputer", "Route"},
                      {"pathGenerator", "Route/Path"},
                      {"targetList", targets},
                      {"npcCarInThisRoute", lanes},
                      {"path", "Route/Path"}});
    AddChild(routeObject, Ribbon("Kerb", "Route", kRoadWidth + 1.2f, 0.01f, kKerb));
    AddChild(routeObject, Ribbon("Road", "Route", kRoadWidth, 0.02f, kAsphalt));
    AddChild(routeObject, Ribbon("Path", "Route", kPathWidth, 0.05f, kPath, true));

    Scenery scenery = BuildScenery(route, keepOut, stage.seed);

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
    objects.push_back(level);

    Json sun = Object("Sun", rt::Vector3(0, 30, 0));
    sun["transform"]["rotation"] = Vec(rt::Vector3(52, -35, 0));
    AddComponent(
        sun, "Light",
        Json{{"color", Col(rt::Color{1.0f, 0.96f, 0.88f, 1})}, {"intensity", 1.1}, {"shadows", "soft"}});
    objects.push_back(sun);

    // Ground: one box collider (the wheel rays' only target) under a flat plane, centred on the route.
    rt::Vector3 lo(1e9f), hi(-1e9f);
    for (const rt::Vector3& p : routePoints) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const rt::Vector3 centre = (lo + hi) * 0.5f;
    const float extent = std::max(hi.x - lo.x, hi.z - lo.z) + 200.0f;
    Json ground = Object("Ground", rt::Vector3(centre.x, 0, centre.z));
    ground["layer"] = rt::Layers::Ground;
    AddComponent(
        ground, "BoxCollider",
        Json{{"size", Vec(rt::Vector3(extent, 1, extent))}, {"center", Vec(rt::Vector3(0, -0.5f, 0))}});
    AddShape(ground, "plane", rt::Vector3(extent, 0, extent), city.groundColor, false);
    objects.push_back(ground);

    objects.push_back(routeObject);
    objects.push_back(stops);
    objects.push_back(traffic);
    objects.push_back(scenery.town);
    return Json{{"objects", objects}};
}

namespace {

bool IsFlat(const Json& array) {
    return std::all_of(array.begin(), array.end(), [](const Json& j) { return j.is_primitive(); });
}

// Empty component and child lists are left out of the files.
bool IsEmptyList(const std::string& key, const Json& value) {
    return (key == "components" || key == "children") && value.is_array() && value.empty();
}

// Ends a block with its bracket on a line of its own at `indent`. Appended piece by piece: GCC 12
// at -O3 warns falsely (-Wrestrict) about "\n" + std::string(...).
void CloseBlock(int indent, char bracket, std::string& out) {
    out += '\n';
    out.append(static_cast<size_t>(indent), ' ');
    out += bracket;
}

void Format(const Json& j, int indent, std::string& out) {
    const std::string pad(static_cast<size_t>(indent + 2), ' ');
    if (j.is_object()) {
        out += "{\n";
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
