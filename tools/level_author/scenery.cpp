/*
 * Scatters a town along the route and the road beyond its ends in three passes: a walk in 13 m
 * steps that tries buildings, trees, lamps and props at the roadside, sixty tries at far props,
 * and for the harbour theme the sea and its boats. Roadside and far candidates go through IsClear,
 * which needs a KeepOut already filled by the stops, lanes and end roads; a refused candidate is
 * dropped, not moved. One seeded generator feeds the passes in turn, so a draw added early shifts
 * what comes after.
 */
#include "scenery.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace LevelAuthor {
namespace {

// These are half of kRoadWidth and kLaneRoadWidth in stage_scene.cpp; the numbers are held
// separately, so change them together.
constexpr float kRoadHalfWidth = 3.5f;  // m, the route ribbon's half width
constexpr float kLaneHalfWidth = 3.0f;  // m

// Twice the signed area of o, a, b on the ground; the sign tells on which side of the line o-a the
// point b lies.
float Cross2(const rt::Vector3& o, const rt::Vector3& a, const rt::Vector3& b) {
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

bool InTriangle(const rt::Vector3& p, const std::array<rt::Vector3, 3>& t) {
    const float d1 = Cross2(t[0], t[1], p), d2 = Cross2(t[1], t[2], p), d3 = Cross2(t[2], t[0], p);
    // Mixed signs mean outside. Accepting either sign makes the corner order irrelevant, which
    // matters because lanes from the left and from the right wind their triangles opposite ways. A
    // point on an edge counts as inside.
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0, positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

// Whether a footprint of radius `radius` at `p` stays clear of roads, stops and sight lines.
bool IsClear(const RouteGeometry& route, const KeepOut& keepOut, const rt::Vector3& p, float radius) {
    // The 0.8 m is spare room beyond the footprint: a building of radius 4.5 needs 3.5 + 4.5 + 0.8
    // = 8.8 m from the centre line.
    if (route.DistanceTo(p) < kRoadHalfWidth + radius + 0.8f) return false;
    for (const auto& [a, b] : keepOut.roadSegments) {
        if (SegmentDistance(p, a, b) < kLaneHalfWidth + radius + 0.8f) return false;
    }
    for (const rt::Vector3& stop : keepOut.stopAreas) {
        if (glm::length(rt::Vector2(p.x - stop.x, p.z - stop.z)) < 9.0f + radius) return false;
    }
    for (const auto& triangle : keepOut.sightLines) {
        if (InTriangle(p, triangle)) return false;
    }
    return true;
}

// Harbour: the sea along the left of the road, a ribbon on a line parallel to the route, with boats.
void AddHarbour(const RouteGeometry& route, const CityLook& look, ScatterRandom& random, Json& town) {
    // The ribbon is centred 34 + 22 = 56 m to the left, so the water covers 34 to 78 m.
    constexpr float kShore = 34, kWidth = 44;  // m from the road's centre to the water's near edge; width
    Json points = Json::array();
    for (double s = -kRoadBeyond; s <= route.length() + kRoadBeyond; s += 15) {
        const RoadFrame frame = route.AtExtended(s);
        points.push_back(Json{{"position", Vec(frame.position - frame.right * (kShore + kWidth / 2))}});
    }
    Json sea = Object("Sea", rt::Vector3(0, 0, 0));
    AddComponent(sea, "Spline", Json{{"points", points}, {"type", 0}, {"sampleRate", RouteGeometry::kSampleRate}});
    // The path must match this object's name under the town root, or the ribbon has no spline to
    // follow.
    AddComponent(sea, "SplineMesh", Json{{"spline", "Town/Sea"}, {"width", kWidth}, {"offset", 0.04}, {"uvTileLength", 8}});
    AddComponent(sea, "MeshRenderer",
                 Json{{"shape", "spline"}, {"color", Col(rt::Color{0.18f, 0.52f, 0.78f, 1})}, {"castShadows", false}});
    AddChild(town, sea);
    int boats = 0;
    for (double s = -40; s < route.length() + 60; s += random.Range(25, 45)) {
        const RoadFrame frame = route.AtExtended(s);
        const rt::Vector3 p = frame.position - frame.right * random.Range(kShore + 6, kShore + kWidth - 8);
        Json boat = Object(fmt::format("Boat_{0}", boats++), p, YawDegrees(frame.forward) + random.Range(-30, 30));
        AddChild(boat, ShapeObject("Hull", "box", rt::Vector3(0, 0.4f, 0), rt::Vector3(2.4f, 1.0f, 6.5f), look.walls.front()));
        AddChild(boat, ShapeObject("Cabin", "box", rt::Vector3(0, 1.3f, -1.0f), rt::Vector3(1.8f, 1.0f, 2.0f),
                                   rt::Color{0.95f, 0.95f, 0.95f, 1}));
        AddChild(boat, ShapeObject("Mast", "cylinder", rt::Vector3(0, 3.5f, 0.8f), rt::Vector3(0.15f, 6.0f, 0.15f),
                                   rt::Color{0.55f, 0.40f, 0.28f, 1}));
        AddChild(boat, ShapeObject("Sail", "box", rt::Vector3(0, 3.8f, 1.9f), rt::Vector3(0.06f, 4.4f, 2.0f),
                                   rt::Color{0.98f, 0.96f, 0.90f, 1}));
        AddChild(town, boat);
    }
}

}  // namespace

Scenery BuildScenery(const RouteGeometry& route, const KeepOut& keepOut, const CityLook& look, unsigned seed) {
    Scenery scenery{Object("Town", rt::Vector3(0, 0, 0)), {}};
    ScatterRandom random(seed);
    const CityTheme theme(look, random);
    int buildings = 0, trees = 0, props = 0;
    auto addBuilding = [&](Json building) {
        // The name is taken before the building is moved away on the next line.
        scenery.buildingPaths.push_back("Town/" + building["name"].get<std::string>());
        AddChild(scenery.town, std::move(building));
    };
    const bool harbour = look.theme == "harbour";
    const double length = route.length();
    for (double s = 6 - kRoadBeyond; s < length + kRoadBeyond; s += 13) {
        const RoadFrame frame = route.AtExtended(s);
        for (float side : {-1.0f, 1.0f}) {
            // Every few blocks a building stands right at the kerb, in the follow camera's path.
            const bool atKerb = random.Index(5) == 0;
            // A kerb building at 8 m passes the road test only because its radius is given below
            // as 3.0: that needs 7.3 m, where 4.5 would need 8.8.
            const float offset = atKerb ? 8.0f : random.Range(12, 17);
            const rt::Vector3 p = frame.position + frame.right * (side * offset);
            const float yaw = YawDegrees(frame.right * -side);  // front faces the road
            // The counter advances only for buildings placed, so the Building_ names run without
            // gaps.
            if (IsClear(route, keepOut, p, atKerb ? 3.0f : 4.5f))
                addBuilding(theme.Building(fmt::format("Building_{0}", buildings++), p, yaw, atKerb ? 6.0f : 9.0f));
            const rt::Vector3 t = frame.position + frame.right * (side * random.Range(5.6f, 7.0f)) +
                                  frame.forward * random.Range(-4, 4);
            if (random.Index(3) != 0 && IsClear(route, keepOut, t, 1.2f))
                AddChild(scenery.town, theme.Tree(fmt::format("Tree_{0}", trees++), t));
        }
        // floor keeps the lamps alternating across zero: s = -6 gives -1 and s = 7 gives 0, where
        // truncation would give 0 for both.
        const float side = (static_cast<int>(std::floor(s / 13)) % 2 == 0) ? 1.0f : -1.0f;
        const rt::Vector3 lamp = frame.position + frame.right * (side * 4.4f);
        if (IsClear(route, keepOut, lamp, 0.0f))
            AddChild(scenery.town, theme.KerbProp(fmt::format("Lamp_{0}", props++), lamp, YawDegrees(frame.forward), 0));
        if (random.Index(4) == 0) {
            const rt::Vector3 p = frame.position + frame.right * (-side * 5.2f);
            if (IsClear(route, keepOut, p, 1.3f))
                AddChild(scenery.town,
                         theme.KerbProp(fmt::format("Prop_{0}", props++), p, YawDegrees(frame.forward), 1));
        }
    }
    // The far field fills the view to the horizon; the harbour has the sea on its left instead.
    for (int i = 0; i < 60; ++i) {
        const RoadFrame frame = route.AtExtended(random.Range(-kRoadBeyond, static_cast<float>(length) + kRoadBeyond));
        // The || skips the draw for the harbour, whose far props all go to the right.
        const float side = harbour || random.Index(2) == 0 ? 1.0f : -1.0f;
        const rt::Vector3 p = frame.position + frame.right * (side * random.Range(22, 45));
        if (!IsClear(route, keepOut, p, 4.5f)) continue;
        // Far props continue the tree counter, so their numbers start where the trees' stopped.
        Json prop = theme.FarProp(fmt::format("Far_{0}", trees++), p);
        // The tag tells whether the theme returned a building; those must go through addBuilding
        // to reach the scene manager's list.
        if (prop.value("tag", std::string()) == "Building")
            addBuilding(std::move(prop));
        else
            AddChild(scenery.town, std::move(prop));
    }
    if (harbour) AddHarbour(route, look, random, scenery.town);
    return scenery;
}

}  // namespace LevelAuthor
