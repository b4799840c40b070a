#include "scenery.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/physics/physics_layers.h"

namespace LevelAuthor {
namespace {

constexpr float kRoadHalfWidth = 3.5f;  // m, the route ribbon's half width
constexpr float kLaneHalfWidth = 3.0f;  // m

const std::array<rt::Color, 6> kWallColors{{{0.96f, 0.52f, 0.45f, 1},
                                            {0.45f, 0.72f, 0.96f, 1},
                                            {0.50f, 0.86f, 0.72f, 1},
                                            {1.00f, 0.83f, 0.40f, 1},
                                            {0.74f, 0.63f, 0.95f, 1},
                                            {1.00f, 0.72f, 0.55f, 1}}};
const std::array<rt::Color, 3> kRoofColors{
    {{0.42f, 0.30f, 0.36f, 1}, {0.30f, 0.38f, 0.52f, 1}, {0.78f, 0.36f, 0.30f, 1}}};
constexpr rt::Color kWindow{0.82f, 0.93f, 1.0f, 1};
constexpr rt::Color kTrunk{0.52f, 0.36f, 0.24f, 1};
const std::array<rt::Color, 3> kLeaves{
    {{0.30f, 0.72f, 0.36f, 1}, {0.42f, 0.80f, 0.30f, 1}, {0.22f, 0.62f, 0.40f, 1}}};

float SegmentDistance(const rt::Vector3& p, const rt::Vector3& a, const rt::Vector3& b) {
    rt::Vector2 ap(p.x - a.x, p.z - a.z), ab(b.x - a.x, b.z - a.z);
    float t = std::clamp(glm::dot(ap, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(ap - t * ab);
}

// Whether a footprint of radius `radius` at `p` stays clear of roads and stops.
bool IsClear(const RouteGeometry& route, const KeepOut& keepOut, const rt::Vector3& p, float radius) {
    if (route.DistanceTo(p) < kRoadHalfWidth + radius + 0.8f) return false;
    for (const auto& [a, b] : keepOut.laneSegments) {
        if (SegmentDistance(p, a, b) < kLaneHalfWidth + radius + 0.8f) return false;
    }
    for (const rt::Vector3& stop : keepOut.stopAreas) {
        if (glm::length(rt::Vector2(p.x - stop.x, p.z - stop.z)) < 9.0f + radius) return false;
    }
    return true;
}

// `footprint`: the largest width and depth (m).
Json Building(const std::string& name, const rt::Vector3& position, float yaw, float footprint,
              ScatterRandom& random) {
    const float width = random.Range(footprint - 3, footprint),
                depth = random.Range(footprint - 3, footprint);
    const float height = random.Range(6, 16);
    Json building = Object(name, position, yaw);
    building["tag"] = "Building";
    building["layer"] = rt::Layers::Building;
    AddComponent(building, "BoxCollider",
                 Json{{"size", Vec(rt::Vector3(width, height, depth))},
                      {"center", Vec(rt::Vector3(0, height / 2, 0))}});
    const rt::Color wall = kWallColors[random.Index(static_cast<int>(kWallColors.size()))];
    AddChild(building, ShapeObject("Walls", "box", rt::Vector3(0, height / 2, 0),
                                   rt::Vector3(width, height, depth), wall));
    AddChild(building, ShapeObject("Roof", "box", rt::Vector3(0, height + 0.25f, 0),
                                   rt::Vector3(width + 0.6f, 0.5f, depth + 0.6f),
                                   kRoofColors[random.Index(static_cast<int>(kRoofColors.size()))]));
    // Window bands on the two faces that look along the building's local z.
    for (float y = 2.2f; y < height - 1.0f; y += 3.0f) {
        for (float side : {-1.0f, 1.0f}) {
            AddChild(building, ShapeObject(fmt::format("Windows_{0}_{1}", y, side > 0 ? "F" : "B"), "box",
                                           rt::Vector3(0, y, side * (depth / 2 + 0.03f)),
                                           rt::Vector3(width * 0.8f, 1.2f, 0.06f), kWindow));
        }
    }
    return building;
}

Json Tree(const std::string& name, const rt::Vector3& position, ScatterRandom& random) {
    const float scale = random.Range(0.8f, 1.3f);
    Json tree = Object(name, position, random.Range(0, 360), rt::Vector3(scale, scale, scale));
    AddChild(tree, ShapeObject("Trunk", "cylinder", rt::Vector3(0, 0.8f, 0), rt::Vector3(0.4f, 1.6f, 0.4f),
                               kTrunk));
    const rt::Color leaves = kLeaves[random.Index(static_cast<int>(kLeaves.size()))];
    if (random.Index(2) == 0) {
        AddChild(tree, ShapeObject("Crown", "sphere", rt::Vector3(0, 2.6f, 0), rt::Vector3(2.4f, 2.4f, 2.4f),
                                   leaves));
    } else {
        AddChild(tree, ShapeObject("Crown", "cone", rt::Vector3(0, 1.5f, 0), rt::Vector3(2.2f, 3.4f, 2.2f),
                                   leaves));
    }
    return tree;
}

Json LampPost(const std::string& name, const rt::Vector3& position) {
    Json lamp = Object(name, position);
    AddChild(lamp, ShapeObject("Pole", "cylinder", rt::Vector3(0, 2, 0), rt::Vector3(0.16f, 4, 0.16f),
                               rt::Color{0.35f, 0.38f, 0.45f, 1}));
    AddChild(lamp, ShapeObject("Lamp", "sphere", rt::Vector3(0, 4.1f, 0), rt::Vector3(0.5f, 0.5f, 0.5f),
                               rt::Color{1.0f, 0.95f, 0.75f, 1}));
    return lamp;
}

Json FlowerBed(const std::string& name, const rt::Vector3& position, float yaw, ScatterRandom& random) {
    Json bed = Object(name, position, yaw);
    AddChild(bed, ShapeObject("Bed", "box", rt::Vector3(0, 0.2f, 0), rt::Vector3(2.4f, 0.4f, 1.0f),
                              rt::Color{0.62f, 0.46f, 0.34f, 1}));
    const std::array<rt::Color, 3> petals{
        {{1.0f, 0.45f, 0.6f, 1}, {1.0f, 0.9f, 0.35f, 1}, {0.95f, 0.95f, 1, 1}}};
    for (int i = 0; i < 3; ++i) {
        AddChild(bed,
                 ShapeObject(fmt::format("Flower_{0}", i), "sphere", rt::Vector3(-0.8f + 0.8f * i, 0.55f, 0),
                             rt::Vector3(0.5f, 0.5f, 0.5f), petals[random.Index(3)]));
    }
    return bed;
}

}  // namespace

float ScatterRandom::Range(float from, float to) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return from + (to - from) * static_cast<float>(state_ % 100000u) / 100000.0f;
}

int ScatterRandom::Index(int count) {
    return std::min(count - 1, static_cast<int>(Range(0, static_cast<float>(count))));
}

Scenery BuildScenery(const RouteGeometry& route, const KeepOut& keepOut, unsigned seed) {
    Scenery scenery{Object("Town", rt::Vector3(0, 0, 0)), {}};
    ScatterRandom random(seed);
    int buildings = 0, trees = 0, props = 0;
    const double length = route.length();
    for (double s = 6; s < length + 20; s += 13) {
        const RoadFrame frame = route.At(s);
        for (float side : {-1.0f, 1.0f}) {
            // Every few blocks a building stands right at the kerb, in the follow camera's path.
            const bool atKerb = random.Index(5) == 0;
            const float offset = atKerb ? 8.0f : random.Range(12, 17);
            const rt::Vector3 p = frame.position + frame.right * (side * offset);
            const float yaw = YawDegrees(frame.right * -side);  // front faces the road
            if (IsClear(route, keepOut, p, atKerb ? 3.0f : 4.5f)) {
                const std::string name = fmt::format("Building_{0}", buildings++);
                scenery.buildingPaths.push_back("Town/" + name);
                AddChild(scenery.town, Building(name, p, yaw, atKerb ? 6.0f : 9.0f, random));
            }
            const rt::Vector3 t = frame.position + frame.right * (side * random.Range(5.6f, 7.0f)) +
                                  frame.forward * random.Range(-4, 4);
            if (random.Index(3) != 0 && IsClear(route, keepOut, t, 1.2f)) {
                AddChild(scenery.town, Tree(fmt::format("Tree_{0}", trees++), t, random));
            }
        }
        const float side = (static_cast<int>(s / 13) % 2 == 0) ? 1.0f : -1.0f;
        const rt::Vector3 lamp = frame.position + frame.right * (side * 4.4f);
        if (IsClear(route, keepOut, lamp, 0.0f))
            AddChild(scenery.town, LampPost(fmt::format("Lamp_{0}", props++), lamp));
        if (random.Index(4) == 0) {
            const rt::Vector3 bed = frame.position + frame.right * (-side * 5.2f);
            if (IsClear(route, keepOut, bed, 1.3f))
                AddChild(scenery.town, FlowerBed(fmt::format("FlowerBed_{0}", props++), bed,
                                                 YawDegrees(frame.forward), random));
        }
    }
    // Trees scattered further out fill the view to the horizon.
    for (int i = 0; i < 60; ++i) {
        const RoadFrame frame = route.At(random.Range(-20, static_cast<float>(length) + 30));
        const float side = random.Index(2) == 0 ? -1.0f : 1.0f;
        const rt::Vector3 p = frame.position + frame.right * (side * random.Range(22, 45));
        if (IsClear(route, keepOut, p, 4.5f))
            AddChild(scenery.town, Tree(fmt::format("Tree_{0}", trees++), p, random));
    }
    return scenery;
}

}  // namespace LevelAuthor
